#include "log_capture.h"
#include "memory_settings_store.h"
#include "screens/home/home_screen_state.h"
#include "scripted_gold_api.h"
#include "test_https_server.h"
#include "watched_gold_api.h"

#include <QSignalSpy>
#include <QTest>

namespace {
using Basis = HomeScreenState::PriceBasis;
using Stored = QMap<QString, QString>;

// A calculator screen on a store and a price source that the test controls.
struct Screen {
    // Shared with the state, so a test can fill the stored values before start() and read the
    // write log after a calculation.
    std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>();
    std::unique_ptr<HomeScreenState> state = std::make_unique<HomeScreenState>();
    ScriptedGoldApi *prices = nullptr; // owned by the state
    // Banner texts in order of arrival; the flag is true for the error kind and false for other
    // kinds.
    QList<std::pair<QString, bool>> banners;
    int unlockAsks = 0;

    // Pass false when the test must fill the store, change the interval or replace the price
    // source first: start() reads the saved percentages and sends the first request, so later
    // changes would miss both.
    explicit Screen(bool start = true) {
        auto api = std::make_unique<ScriptedGoldApi>();
        prices = api.get();
        state->setGoldApi(std::move(api));
        state->setSettingsStore(store);
        // Connected before start(), so anything announced during set-up is recorded too. The
        // handlers capture this, so a Screen must stay where it was built; a moved one would leave
        // them writing to the old object.
        QObject::connect(state.get(), &HomeScreenState::bannerRequested, state.get(),
                         [this](const QString &message, BannerQueue::Kind kind) {
                             banners.append({message, kind == BannerQueue::Kind::Error});
                         });
        QObject::connect(state.get(), &HomeScreenState::unlockPurityDialogRequested, state.get(),
                         [this] { ++unlockAsks; });
        if (start)
            state->start();
    }
};

const QString rial = QStringLiteral("ریال");
const QString toman = QStringLiteral("تومان");
} // namespace

class TestHomeScreenState : public QObject {
    Q_OBJECT

private slots:
    void setUpStartsFromTheInitialValues() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        QCOMPARE(s.purity(), 750.0);
        QCOMPARE(s.purityText(), u"۷۵۰"_qs);
        QVERIFY(s.isPurityLocked());
        QCOMPARE(s.selectedPriceType(), Basis::None);
        QCOMPARE(s.newGoldPrice(), 0.0);
        QCOMPARE(s.newGoldPriceText(), u"..."_qs);
        QVERIFY(s.price().isEmpty());
        QVERIFY(!s.hasResults());
        QVERIFY(!s.isToman());
        QVERIFY(!s.isWageByAmount());
        QCOMPARE(screen.prices->requestCount(), 1); // the first fetch comes from set-up itself
        // In milliseconds. At 30 seconds the timer stays quiet during a short test, which is what
        // lets other tests count on request 1 being their own button press.
        QCOMPARE(s.refreshInterval(), 30000);
    }

    void refreshTimerFetchesAgainEachPeriod() {
        Screen screen(false);
        // Set before start() so that the first period is already the short one; the count of
        // exactly 1 just below shows that start() fetches once at once, not after a period.
        screen.state->setRefreshInterval(50);
        screen.state->start();
        QCOMPARE(screen.prices->requestCount(), 1);
        // At least: the poll may look only after a further period has passed.
        QTRY_VERIFY(screen.prices->requestCount() >= 3);
    }

    void loadsSavedPercentages_data() {
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<QStringList>("shown"); // profit, tax, wage

        // A key that is absent gets the default, 7 for profit and 10 for tax, whereas a key stored
        // with empty text stays empty, as the third row shows. Clearing a field is therefore
        // remembered across runs.
        QTest::newRow("first run: defaults for profit and tax, wage empty")
            << Stored{} << QStringList{u"۷"_qs, u"۱۰"_qs, u""_qs};
        QTest::newRow("saved values come back in Persian digits")
            << Stored{{u"profit"_qs, u"7"_qs}, {u"tax"_qs, u"9"_qs}, {u"wage"_qs, u"18"_qs}}
            << QStringList{u"۷"_qs, u"۹"_qs, u"۱۸"_qs};
        QTest::newRow("a stored zero or empty text leaves the field empty")
            << Stored{{u"profit"_qs, u""_qs}, {u"tax"_qs, u"0"_qs}, {u"wage"_qs, u""_qs}}
            << QStringList{u""_qs, u""_qs, u""_qs};
        QTest::newRow("a decimal percentage survives")
            << Stored{{u"profit"_qs, u"7.5"_qs}} << QStringList{u"۷.۵"_qs, u"۱۰"_qs, u""_qs};
    }

    void loadsSavedPercentages() {
        QFETCH(Stored, stored);
        QFETCH(QStringList, shown);
        Screen screen(false);
        // Replaces the whole map while the state is still idle; the percentages are read in
        // start(), and the fields are compared in the order profit, tax, wage.
        screen.store->values = stored;
        screen.state->start();
        HomeScreenState &s = *screen.state;
        QCOMPARE((QStringList{s.profit(), s.tax(), s.wagePercent()}), shown);
    }

    void unreadableStoreLeavesEveryPercentageEmpty() {
        Screen screen(false);
        // A failed read is not taken for a first run: the defaults 7 and 10 are not filled in, so
        // the user does not calculate with percentages that differ from the saved ones without
        // noticing.
        screen.store->failReads = true;
        screen.state->start();
        QVERIFY(screen.state->profit().isEmpty());
        QVERIFY(screen.state->tax().isEmpty());
    }

    void calculationSavesThePercentagesInLatinDigits() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        s.setPrice(u"۱۰,۰۰۰,۰۰۰"_qs);
        s.setProfit(u"۷.۵"_qs);
        s.setTax(u"۹"_qs);
        // The group separator has to go as well as the Persian digits: the text ۱,۲۰۰ is stored as
        // 1200, and the decimal point in ۷.۵ is kept as 7.5.
        s.setWagePercent(u"۱,۲۰۰"_qs);
        s.calculate();
        QCOMPARE(screen.store->writeLog,
                 (QStringList{u"profit=7.5"_qs, u"tax=9"_qs, u"wage=1200"_qs}));

        // Amount mode still saves the percentage field, empty included.
        screen.store->writeLog.clear();
        // The log is cleared first because it grows with each calculation. The wage is written
        // after profit and tax, so last() is the wage entry, here with an empty value.
        s.setWagePercent({});
        s.setWageByAmount(true);
        s.calculate();
        QCOMPARE(screen.store->writeLog.last(), u"wage="_qs);
    }

    void failedWriteSkipsTheRestButNotTheCalculation() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        // The hook decides afresh for each key, so only the tax write fails. Had the state gone on
        // to the wage, that write would have succeeded and shown up in the log; its absence proves
        // that saving stops at the first failure.
        screen.store->beforeWrite = [&](const QString &key) {
            screen.store->failWrites = key == u"tax"_qs;
        };
        s.setPrice(u"۱,۰۰۰"_qs);
        s.calculate();
        // The 7 was not typed here: it is the default loaded by start() from an empty store.
        QCOMPARE(screen.store->writeLog, QStringList{u"profit=7"_qs});
        QVERIFY(s.hasResults());
    }

    void workedExampleInBothCurrencies_data() {
        QTest::addColumn<bool>("toman");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("basis");
        // Per gram, the wage is 20% of 10,000,000 = 2,000,000 and the profit 7% of 12,000,000 =
        // 840,000. Tax is 10% of wage plus profit, not of the gold: 284,000. For 2.5 grams that
        // gives 12,840,000 × 2.5 = 32,100,000 before tax, 710,000 tax and 32,810,000 in total.
        QTest::newRow("rial") << false << u"۱۰,۰۰۰,۰۰۰"_qs
                              << QStringList{u"۲,۰۰۰,۰۰۰ ریال"_qs, u"۲۸۴,۰۰۰ ریال"_qs,
                                             u"۳۲,۱۰۰,۰۰۰ ریال"_qs, u"۷۱۰,۰۰۰ ریال"_qs,
                                             u"۳۲,۸۱۰,۰۰۰ ریال"_qs}
                              << u"مبنای محاسبه: ۱۰,۰۰۰,۰۰۰ ریال"_qs;
        QTest::newRow("toman, price typed in toman")
            << true << u"۱,۰۰۰,۰۰۰"_qs
            << QStringList{u"۲۰۰,۰۰۰ تومان"_qs, u"۲۸,۴۰۰ تومان"_qs, u"۳,۲۱۰,۰۰۰ تومان"_qs,
                           u"۷۱,۰۰۰ تومان"_qs, u"۳,۲۸۱,۰۰۰ تومان"_qs}
            << u"مبنای محاسبه: ۱,۰۰۰,۰۰۰ تومان"_qs;
    }

    void workedExampleInBothCurrencies() {
        QFETCH(bool, toman);
        QFETCH(QString, price);
        QFETCH(QStringList, texts);
        QFETCH(QString, basis);
        Screen screen;
        HomeScreenState &s = *screen.state;
        // The unit is chosen before the price is typed, so the number is read in that unit.
        // Switching afterwards would convert the field instead.
        s.switchCurrency(toman);
        s.setPrice(price);
        s.setWeight(u"۲.۵"_qs);
        s.setWagePercent(u"۲۰"_qs);
        s.setProfit(u"7"_qs); // Latin digits read as well
        s.setTax(u"١٠"_qs);   // Arabic-Indic digits are not a number here
        s.calculate();
        // A percentage that cannot be read counts as zero and does not stop the calculation, so
        // the tax per gram is 0 until the field is typed again in Persian digits.
        QCOMPARE(s.results().taxPerGram, 0.0);
        s.setTax(u"۱۰"_qs);
        s.calculate();

        // Both rows must reach the same base price: 1,000,000 typed in toman is multiplied by 10
        // on its way in, and only the texts are divided again.
        QCOMPARE(s.basePrice(), 10'000'000.0);
        QCOMPARE((QStringList{s.laborPerGramText(), s.taxPerGramText(), s.totalWithoutTaxText(),
                              s.totalTaxText(), s.totalWithTaxText()}),
                 texts);
        QCOMPARE(s.basisText(), basis);
    }

    void fixedWageTypedInTomanReachesTheFormulaInRial() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        s.switchCurrency(true);
        s.setWageByAmount(true);
        s.setPrice(u"۱,۲۰۰,۰۰۰"_qs);
        s.setWageAmount(u"۱۵۰,۰۰۰"_qs);
        // Were the 20% used, the wage would be 2,400,000 rial per gram instead of the 1,500,000
        // that comes from 150,000 toman.
        s.setWagePercent(u"۲۰"_qs); // ignored in amount mode
        s.setWeight(u"۱"_qs);
        s.setProfit(u""_qs);
        s.setTax(u""_qs);
        s.calculate();
        QCOMPARE(s.basePrice(), 12'000'000.0);
        QCOMPARE(s.results().laborPerGram, 1'500'000.0);
        // With one gram, no profit and no tax, the total is just base plus wage: 12,000,000 +
        // 1,500,000. An error of ten in either conversion would show here.
        QCOMPARE(s.results().totalWithTax, 13'500'000.0);
    }

    void basePriceRule() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        QSignalSpy results(&s, &HomeScreenState::resultsChanged);

        // Nothing fetched, nothing typed: only the banner, nothing saved or shown.
        s.calculate();
        // Request 0 is still unanswered, so there is no market price to fall back on. The false
        // flag means the prompt is not an error banner.
        QCOMPARE(screen.banners,
                 (QList<std::pair<QString, bool>>{{u"لطفاً قیمت پایه را مشخص کنید"_qs, false}}));
        QVERIFY(screen.store->writeLog.isEmpty());
        QCOMPARE(results.count(), 0);

        // A typed price becomes the base price and stays it when the field is set to zero.
        s.setPrice(u"۱۲,۰۰۰,۰۰۰"_qs);
        s.calculate();
        // A typed zero does not count as a price, so the calculation falls back on the base price
        // already held, here the 12,000,000 from the step before.
        s.setPrice(u"۰"_qs);
        s.calculate();
        QCOMPARE(s.basePrice(), 12'000'000.0);
        QCOMPARE(results.count(), 2); // a new result each time, even with the same figures

        // After a fetch, an emptied field uses the fetched price at the current purity.
        screen.prices->succeed(0, 15'000'000);
        s.setPrice({});
        s.calculate();
        QCOMPARE(s.basePrice(), 15'000'000.0);
        // The calculation takes the market price but does not write it into the field, so the
        // field keeps standing for whatever the market says next.
        QVERIFY(s.price().isEmpty());
    }

    void currencySwitchConvertsTypedAmounts() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        s.setPrice(u"۱۲,۳۴۵,۶۷۸"_qs);
        s.setWageAmount(u"abc"_qs); // unreadable: left as typed
        s.setWeight(u"۱۰"_qs);
        s.calculate();
        QVERIFY(s.hasResults());

        s.switchCurrency(true);
        // Amounts are rounded to whole units: 12,345,678 rial is 1,234,567.8 toman, shown as
        // 1,234,568. Switching back multiplies the rounded text, giving 12,345,680.
        QCOMPARE(s.price(), u"۱,۲۳۴,۵۶۸"_qs);
        QCOMPARE(s.wageAmount(), u"abc"_qs);
        QCOMPARE(s.weight(), u"۱۰"_qs);
        // Results belong to the unit they were calculated in, so a real switch drops them. The
        // weight is not money and is left alone.
        QVERIFY(!s.hasResults());
        QCOMPARE(s.unitText(), toman);

        s.switchCurrency(false);
        QCOMPARE(s.price(), u"۱۲,۳۴۵,۶۸۰"_qs); // the round trip loses a digit
        QCOMPARE(s.unitText(), rial);
    }

    void choosingTheUnitInForceChangesNothing() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        s.setPrice(u"۱,۰۰۰"_qs);
        s.calculate();
        s.switchCurrency(false);
        // A switch to the other unit would have cleared the results and divided the price by ten;
        // asking for the current unit must do neither, or the price would shrink on a repeated
        // choice.
        QVERIFY(s.hasResults());
        QCOMPARE(s.price(), u"۱,۰۰۰"_qs);
    }

    void fixedWageIsConvertedEvenInPercentMode() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        s.setWageByAmount(true);
        s.setWageAmount(u"۱,۵۰۰,۰۰۰"_qs);
        // The amount field is out of use at the moment of the switch. If it were skipped,
        // 1,500,000 rial would come back as 1,500,000 toman when the user returns to amount mode.
        s.setWageByAmount(false);
        s.switchCurrency(true);
        QCOMPARE(s.wageAmount(), u"۱۵۰,۰۰۰"_qs);
        // An empty price stays empty and does not turn into a zero.
        QVERIFY(s.price().isEmpty());
    }

    void automaticFetchFillsThePricesAtThePurityInForce() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        LogCapture log;
        screen.prices->succeed(0, 100'000'000);
        QCOMPARE(s.newGoldPrice(), 100'000'000.0);
        // Used gold is priced from the same reply by the ratio 740/750. The comparison of doubles
        // allows a tiny relative difference, so the last bits need not match; the text is rounded,
        // 98,666,666.67 to 98,666,667.
        QCOMPARE(s.usedGoldPrice(), 100'000'000 * 0.9866666666666667);
        QCOMPARE(s.usedGoldPriceText(), u"۹۸,۶۶۶,۶۶۷"_qs);
        QCOMPARE(s.basePrice(), 100'000'000.0);
        QCOMPARE(s.price(), u"۱۰۰,۰۰۰,۰۰۰"_qs);
        QVERIFY(!s.priceFetchFailed());
        QVERIFY(log.lines.isEmpty());

        s.switchCurrency(true);
        // Request 0 is answered a second time to play a later refresh without waiting for the
        // timer. 123,456,789 rial is 12,345,678.9 toman, shown rounded up.
        screen.prices->succeed(0, 123'456'789);
        QCOMPARE(s.newGoldPriceText(), u"۱۲,۳۴۵,۶۷۹"_qs);
        QCOMPARE(s.price(), u"۱۲,۳۴۵,۶۷۹"_qs);
        // A fetch the user did not ask for fills in numbers but makes no choice for the user: no
        // basis gets selected and the purity lock stays on.
        QCOMPARE(s.selectedPriceType(), Basis::None);
        QVERIFY(s.isPurityLocked());
    }

    // A price the user typed stays through automatic refreshes, which still move the live
    // card and clear a failure; the field follows the market again after the user chooses a
    // basis or a purity. An emptied field stays empty, standing for the market's price.
    void typedPriceSurvivesRefreshesUntilTheUserLetsGo_data() {
        QTest::addColumn<int>("letGo"); // 0 basis button, 1 purity chip, 2 custom purity, 3 empty
        QTest::addColumn<QString>("fieldAfter"); // after the next refresh at 120,000,000
        QTest::addColumn<double>("baseAfter");
        QTest::newRow("new gold basis button") << 0 << u"۱۲۰,۰۰۰,۰۰۰"_qs << 120e6;
        // The last replies quote 120,000,000 for purity 750, so the field follows at 120,000,000 /
        // 750 × 740 = 118,400,000 for the chip, and × 900 = 144,000,000 for the typed purity.
        QTest::newRow("purity chip 740") << 1 << u"۱۱۸,۴۰۰,۰۰۰"_qs << 118.4e6;
        QTest::newRow("custom purity typed") << 2 << u"۱۴۴,۰۰۰,۰۰۰"_qs << 144e6;
        QTest::newRow("field emptied") << 3 << QString() << 120e6;
    }

    void typedPriceSurvivesRefreshesUntilTheUserLetsGo() {
        QFETCH(int, letGo);
        QFETCH(QString, fieldAfter);
        QFETCH(double, baseAfter);
        Screen screen;
        HomeScreenState &s = *screen.state;
        screen.prices->succeed(0, 100'000'000);
        s.setPrice(u"۹۵,۰۰۰,۰۰۰"_qs);
        // A period of 1 ms makes the timer send a request almost at once; the long period set
        // afterwards keeps it from sending more while the test works. Several may have gone out by
        // then, but request 1 is the first refresh in any case.
        s.setRefreshInterval(1);
        QTRY_VERIFY(screen.prices->requestCount() >= 2);
        s.setRefreshInterval(1'000'000);
        screen.prices->fail(1);
        QVERIFY(s.priceFetchFailed());
        // Requests sent so far have numbers below this count, so the number next belongs to the
        // first refresh sent after the failure.
        int next = screen.prices->requestCount();
        s.setRefreshInterval(1);
        QTRY_VERIFY(screen.prices->requestCount() > next);
        s.setRefreshInterval(1'000'000);

        screen.prices->succeed(next, 120'000'000);
        QCOMPARE(s.newGoldPrice(), 120'000'000.0);
        QCOMPARE(s.usedGoldPrice(), 120'000'000 * 0.9866666666666667);
        QVERIFY(!s.priceFetchFailed());
        QCOMPARE(s.price(), u"۹۵,۰۰۰,۰۰۰"_qs);
        QCOMPARE(s.basePrice(), 100'000'000.0); // untouched: the typed price wins when calculating
        // Until here the typed 95,000,000 was only text in the field; calculating is what turns it
        // into the base price.
        s.calculate();
        QCOMPARE(s.basePrice(), 95'000'000.0);

        switch (letGo) {
        case 0:
            s.updateReferencePrice(false);
            break;
        case 1:
            s.updatePurity(740);
            s.answerUnlockPurity(true);
            break;
        case 2:
            s.setPurityText(u"۹۰۰"_qs);
            s.answerUnlockPurity(true);
            break;
        default:
            s.setPrice({});
        }
        // Read again because the basis button in case 0 sends a request of its own. The reply
        // below goes to the newest request, one sent by the timer, so the field is seen to follow
        // a refresh and not just the button.
        next = screen.prices->requestCount();
        s.setRefreshInterval(1);
        QTRY_VERIFY(screen.prices->requestCount() > next);
        s.setRefreshInterval(1'000'000);
        screen.prices->succeed(screen.prices->requestCount() - 1, 120'000'000);
        QCOMPARE(s.price(), fieldAfter);
        QCOMPARE(s.basePrice(), baseAfter);
    }

    // The service is slow: while a reply is on its way the user types a price, or clears the
    // field (and may be typing into it when the reply lands). The reply moves the live card,
    // and the base price an empty field stands for; never the field.
    void replyOnItsWayNeverOverwritesThePriceField_data() {
        QTest::addColumn<int>("fetch"); // 0 the automatic refresh, 1 new gold, 2 used gold button
        QTest::addColumn<QString>("typed"); // empty: cleared
        QTest::addColumn<double>("base");   // the base price of the next calculation
        const QString typed = u"۵۰۰,۰۰۰,۰۰۰"_qs;
        QTest::newRow("refresh, typed") << 0 << typed << 500e6;
        QTest::newRow("refresh, cleared") << 0 << QString() << 460e6;
        QTest::newRow("new gold button, typed") << 1 << typed << 500e6;
        QTest::newRow("new gold button, cleared") << 1 << QString() << 460e6;
        QTest::newRow("used gold button, typed") << 2 << typed << 500e6;
        // The used gold button moves the purity to 740, so an empty field stands for 460,000,000 /
        // 750 × 740, about 453,866,667, and not for the quoted price.
        QTest::newRow("used gold button, cleared") << 2 << QString() << 460e6 / 750 * 740;
    }

    void replyOnItsWayNeverOverwritesThePriceField() {
        QFETCH(int, fetch);
        QFETCH(QString, typed);
        QFETCH(double, base);
        TestHttpsServer server;
        server.setReply(CannedReply::json(R"({"status":"successful","gold_18k_rial":450000000})"));
        Screen screen(false);
        HomeScreenState &s = *screen.state;
        // Replaces the scripted source before start(), so the very first request reaches the
        // server. The test does not use screen.prices from here on.
        s.setGoldApi(std::make_unique<GoldApi>(server.endpoint()));
        s.start();
        // The field must first hold a fetched price. Otherwise the cleared rows could pass simply
        // because nothing had ever filled it.
        QTRY_COMPARE(s.price(), u"۴۵۰,۰۰۰,۰۰۰"_qs);

        server.setReply(CannedReply::json(R"({"status":"successful","gold_18k_rial":460000000})"));
        // From here requests are received but not answered, which opens the gap in which the user
        // edits the field. Waiting for the second request below makes sure the edit comes after
        // the fetch has begun.
        server.holdReplies();
        if (fetch == 0) {
            s.setRefreshInterval(1);
            QTRY_VERIFY(server.requests().size() >= 2);
            s.setRefreshInterval(1'000'000);
        } else {
            s.updateReferencePrice(fetch == 2);
            QTRY_COMPARE(server.requests().size(), 2);
        }
        s.setPrice(typed);
        server.releaseHeldReplies();
        // The new live price proves that the reply was handled, and the wait for both loading
        // flags lets a button fetch finish. Checking the field earlier would pass even if a later
        // step overwrote it.
        QTRY_COMPARE(s.newGoldPrice(), 460e6);
        QTRY_VERIFY(!s.isLoadingNew() && !s.isLoadingUsed());
        QCOMPARE(s.usedGoldPriceText(), u"۴۵۳,۸۶۶,۶۶۷"_qs);
        QCOMPARE(s.price(), typed);
        QVERIFY(screen.banners.isEmpty()); // nothing was "set automatically"
        s.calculate();
        QCOMPARE(s.basePrice(), base);
        QCOMPARE(s.price(), typed);
    }

    void customPurityFollowsEachFetch() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        // The purity is chosen while no price has arrived, so the fetch itself has to scale the
        // quote: 7,500,000 / 750 × 900 = 9,000,000.
        s.setPurityText(u"۹۰۰"_qs);
        s.answerUnlockPurity(true);
        screen.prices->succeed(0, 7'500'000);
        QCOMPARE(s.purity(), 900.0);
        QCOMPARE(s.basePrice(), 7'500'000.0 / 750 * 900);
        QCOMPARE(s.price(), u"۹,۰۰۰,۰۰۰"_qs);
    }

    void automaticFailureIsLoggedAndRecovers() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        screen.prices->succeed(0, 10'000'000);
        s.setRefreshInterval(1);
        QTRY_VERIFY(screen.prices->requestCount() >= 2);
        s.setRefreshInterval(1'000'000);
        LogCapture log;
        screen.prices->fail(1);
        QVERIFY(s.priceFetchFailed());
        // An automatic failure goes to the log and raises no banner, since the user asked for
        // nothing. A failed button press does the opposite: a red banner and no log line.
        QCOMPARE(log.lines, QStringList{u"Error fetching price: Failed to fetch gold price from "
                                        "sync_data.php: unreachable"_qs});
        QCOMPARE(s.newGoldPrice(), 10'000'000.0); // prices and the field keep their values
        QCOMPARE(s.price(), u"۱۰,۰۰۰,۰۰۰"_qs);
        QVERIFY(screen.banners.isEmpty());

        // The same request is answered again, this time with success, to stand for the next
        // refresh that works.
        screen.prices->succeed(1, 11'000'000);
        QVERIFY(!s.priceFetchFailed());
    }

    void usedGoldButtonSwitchesPurityAtOnceAndReportsTheOutcome() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        s.setPrice(u"۱,۰۰۰"_qs);
        s.calculate();

        s.updateReferencePrice(true);
        // Checked before the reply is sent: purity, basis and loading flag change with the press,
        // and the old results go at once because they were calculated for the former purity.
        QCOMPARE(s.purity(), 740.0);
        QCOMPARE(s.purityText(), u"۷۴۰"_qs);
        QCOMPARE(s.selectedPriceType(), Basis::UsedGold);
        QVERIFY(s.isLoadingUsed());
        QVERIFY(!s.hasResults());

        screen.prices->succeed(1, 7'500'000);
        QCOMPARE(s.basePrice(), 7'500'000.0 / 750 * 740);
        // Choosing a basis gives up the typed 1,000, so this reply may write the field: 7,500,000
        // / 750 × 740 = 7,400,000.
        QCOMPARE(s.price(), u"۷,۴۰۰,۰۰۰"_qs);
        QCOMPARE(screen.banners.last(),
                 std::make_pair(u"قیمت و عیار طلا به صورت خودکار تنظیم شد"_qs, false));
        QVERIFY(!s.isLoadingUsed());
    }

    void onDemandFailureShowsTheRedBannerWithoutLogging() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        LogCapture log;
        s.updateReferencePrice(false);
        screen.prices->fail(1);
        QCOMPARE(screen.banners.last(), std::make_pair(u"خطا در دریافت قیمت"_qs, true));
        QVERIFY(s.priceFetchFailed());
        QVERIFY(!s.isLoadingNew());
        // The choice of basis outlives the failure, and the field stays empty because no request
        // has brought a price yet.
        QCOMPARE(s.selectedPriceType(), Basis::NewGold);
        QVERIFY(s.price().isEmpty());
        QVERIFY(log.lines.isEmpty());
    }

    void overlappingFetchesApplyInArrivalOrder() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        s.updateReferencePrice(false);
        s.updateReferencePrice(true);
        QVERIFY(s.isLoadingNew() && s.isLoadingUsed());
        QCOMPARE(s.selectedPriceType(), Basis::UsedGold);

        // Request 2 is the used gold press and request 1 the earlier new gold press, so the
        // replies arrive in reverse order.
        screen.prices->succeed(2, 7'500'000);
        QVERIFY(!s.isLoadingNew() && !s.isLoadingUsed()); // the first to end frees both
        screen.prices->succeed(1, 9'000'000);
        QCOMPARE(s.newGoldPrice(), 9'000'000.0); // the last to arrive decides
        // The late reply brings a price but not the purity of the button that asked for it: the
        // last press set 740, so the base is 9,000,000 / 750 × 740 = 8,880,000.
        QCOMPARE(s.basePrice(), 9'000'000.0 / 750 * 740);
    }

    void lockedPurityAsksFirst() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        screen.prices->succeed(0, 7'500'000);
        // A basis is chosen first so that the refusal has something to leave alone and the later
        // acceptance something to clear.
        s.updateReferencePrice(false);
        screen.prices->succeed(1, 7'500'000);

        // No (or a dismissal) changes nothing at all.
        s.updatePurity(740);
        QCOMPARE(screen.unlockAsks, 1);
        s.answerUnlockPurity(false);
        QCOMPARE(s.purity(), 750.0);
        QVERIFY(s.isPurityLocked());
        QCOMPARE(s.selectedPriceType(), Basis::NewGold);

        // Yes through a chip unlocks, clears the basis and applies the purity.
        s.updatePurity(740);
        s.answerUnlockPurity(true);
        QVERIFY(!s.isPurityLocked());
        QCOMPARE(s.selectedPriceType(), Basis::None);
        QCOMPARE(s.purity(), 740.0);
        QCOMPARE(s.price(), u"۷,۴۰۰,۰۰۰"_qs);

        // Unlocked: chips and typing apply at once.
        s.setPurityText(u"۷۰۵"_qs);
        // Still two, one for each chip press above: once unlocked, typing a purity asks nothing.
        QCOMPARE(screen.unlockAsks, 2);
        QCOMPARE(s.basePrice(), 7'050'000.0);
        QCOMPARE(s.purityText(), u"۷۰۵"_qs); // the field keeps the text as typed
        s.setPurityText(u""_qs);             // no number: nothing changes
        QCOMPARE(s.purity(), 705.0);
    }

    void refusingATypedPurityPutsBackTheDecimalForm() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        s.setPurityText(u"۷۵"_qs);
        s.answerUnlockPurity(false);
        // The field is written back from the number in force, 750, and in that form it carries a
        // decimal, unlike the plain ۷۵۰ shown at the start.
        QCOMPARE(s.purityText(), u"۷۵۰.۰"_qs);
        QCOMPARE(s.purity(), 750.0);
    }

    void unlockingByTypingKeepsTheChosenBasis() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        s.updateReferencePrice(true);
        screen.prices->succeed(1, 7'500'000);
        s.setPurityText(u"۰"_qs);
        s.answerUnlockPurity(true);
        // Accepting through the text field keeps the basis, whereas accepting through a chip
        // clears it.
        QCOMPARE(s.selectedPriceType(), Basis::UsedGold);
        // Zero is a readable number, so it is applied, unlike empty text: 7,500,000 / 750 × 0
        // leaves a base of 0 and a field showing zero.
        QCOMPARE(s.basePrice(), 0.0);
        QCOMPARE(s.price(), u"۰"_qs);
        s.calculate(); // a zero base price asks for one
        QCOMPARE(screen.banners.last().first, u"لطفاً قیمت پایه را مشخص کنید"_qs);
    }

    void karatConversion_data() {
        QTest::addColumn<bool>("toman");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("purity");
        QTest::addColumn<double>("base");
        QTest::addColumn<QString>("priceField");
        QTest::addColumn<QString>("purityField");
        QTest::addColumn<QString>("announced");
        // 1,000,000 toman is 10,000,000 rial; × 740 / 750 gives 9,866,666.67 rial, shown as
        // 986,667 toman. The purity field drops a zero decimal while the banner keeps it, hence
        // the two purity texts.
        QTest::newRow("toman 740")
            << true << u"۱,۰۰۰,۰۰۰"_qs << u"۷۴۰"_qs << 10'000'000.0 / 750 * 740 << u"۹۸۶,۶۶۷"_qs
            << u"۷۴۰"_qs << u"۷۴۰.۰"_qs;
        QTest::newRow("rial 585") << false << u"۱۰,۰۰۰,۰۰۰"_qs << u"۵۸۵"_qs << 7'800'000.0
                                  << u"۷,۸۰۰,۰۰۰"_qs << u"۵۸۵"_qs << u"۵۸۵.۰"_qs;
        QTest::newRow("rial 750") << false << u"۱۰,۰۰۰,۰۰۰"_qs << u"۷۵۰"_qs << 10'000'000.0
                                  << u"۱۰,۰۰۰,۰۰۰"_qs << u"۷۵۰"_qs << u"۷۵۰.۰"_qs;
        QTest::newRow("fractional purity")
            << false << u"۷,۵۰۰,۰۰۰"_qs << u"۷۴۰.۵"_qs << 7'500'000.0 / 750 * 740.5
            << u"۷,۴۰۵,۰۰۰"_qs << u"۷۴۰.۵"_qs << u"۷۴۰.۵"_qs;
    }

    void karatConversion() {
        QFETCH(bool, toman);
        QFETCH(QString, price);
        QFETCH(QString, purity);
        QFETCH(double, base);
        QFETCH(QString, priceField);
        QFETCH(QString, purityField);
        QFETCH(QString, announced);
        Screen screen;
        HomeScreenState &s = *screen.state;
        // Puts the screen in the failed state without any price, so the checks at the end can show
        // that a conversion neither clears the failure nor fills the live card.
        screen.prices->fail(0);
        s.switchCurrency(toman);

        s.showKaratConversionDialog();
        s.setKaratPrice(price);
        s.setKaratPurity(purity);
        QVERIFY(s.applyKaratConversion());
        QCOMPARE(s.basePrice(), base);
        QCOMPARE(s.price(), priceField);
        QCOMPARE(s.purityText(), purityField);
        QCOMPARE(screen.banners.last(),
                 std::make_pair(u"قیمت با موفقیت بر اساس عیار "_qs + announced + u" تبدیل شد"_qs,
                                false));
        // Nothing else moves: the lock still asks, the failure look stays.
        QVERIFY(s.isPurityLocked());
        QVERIFY(s.priceFetchFailed());
        QCOMPARE(s.newGoldPrice(), 0.0);
    }

    void karatConversionRefusesMissingOrZeroInput_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("purity");
        QTest::newRow("both empty") << u""_qs << u""_qs;
        QTest::newRow("zero price") << u"۰"_qs << u"۷۵۰"_qs;
        QTest::newRow("letters for purity") << u"۱,۰۰۰"_qs << u"abc"_qs;
    }

    void karatConversionRefusesMissingOrZeroInput() {
        QFETCH(QString, price);
        QFETCH(QString, purity);
        Screen screen;
        screen.state->setKaratPrice(price);
        screen.state->setKaratPurity(purity);
        // Refusal is told by the return value alone: no banner appears, and the base price stays 0
        // because request 0 has not been answered either.
        QVERIFY(!screen.state->applyKaratConversion());
        QCOMPARE(screen.state->basePrice(), 0.0);
        QVERIFY(screen.banners.isEmpty());
    }

    // In mazaneh mode the field shows the mazaneh of what a gram field would show: the
    // market's price whatever the purity (a mazaneh is quoted for 18 karat), in the display
    // currency; the calculation takes the gram price it gives at the purity in force. An
    // emptied field stands for the market, as in gram mode.
    void mazanehFieldFollowsTheMarket_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("used"); // the base price the calculation takes
        QTest::addColumn<QString>("gramText");
        const QString at750 = u"هر گرم ۱۸ عیار: ۱۰,۰۰۰,۰۰۰ ریال"_qs;
        const QString at740 = at750 + u"؛ عیار ۷۴۰: ۹,۸۶۶,۶۶۷ ریال"_qs;
        QTest::newRow("a reply") << 0 << u"۴۳,۳۱۸,۰۰۰"_qs << 10'000'000.0 << at750;
        QTest::newRow("purity chip 740")
            << 1 << u"۴۳,۳۱۸,۰۰۰"_qs << 10'000'000.0 / 750 * 740 << at740;
        QTest::newRow("used gold button")
            << 2 << u"۴۳,۳۱۸,۰۰۰"_qs << 10'000'000.0 / 750 * 740 << at740;
        QTest::newRow("F5 over a typed mazaneh") << 3 << u"۴۳,۳۱۸,۰۰۰"_qs << 10'000'000.0 << at750;
        QTest::newRow("Toman") << 4 << u"۴,۳۳۱,۸۰۰"_qs << 10'000'000.0
                               << u"هر گرم ۱۸ عیار: ۱,۰۰۰,۰۰۰ تومان"_qs;
        QTest::newRow("emptied") << 5 << QString() << 10'000'000.0 << at750;
    }

    void mazanehFieldFollowsTheMarket() {
        QFETCH(int, action);
        QFETCH(QString, field);
        QFETCH(double, used);
        QFETCH(QString, gramText);
        Screen screen(false);
        screen.store->values.insert(u"price_entry"_qs, u"mazaneh"_qs); // chosen in an earlier run
        HomeScreenState &s = *screen.state;
        s.start();
        QVERIFY(s.isMazaneh());
        QCOMPARE(s.mazanehGramText(), QString()); // no price yet
        screen.prices->succeed(0, 10'000'000);
        switch (action) {
        case 1:
            s.updatePurity(740);
            s.answerUnlockPurity(true);
            break;
        case 2:
            s.updateReferencePrice(true);
            screen.prices->succeed(1, 10'000'000);
            break;
        case 3:
            s.setPrice(u"۴۴,۰۰۰,۰۰۰"_qs);
            s.refreshReferencePrice();
            screen.prices->succeed(1, 10'000'000);
            break;
        case 4:
            s.switchCurrency(true);
            break;
        case 5:
            s.setPrice({});
            break;
        }
        QCOMPARE(s.price(), field);
        QCOMPARE(s.mazanehGramText(), gramText);
        s.calculate();
        QCOMPARE(s.basePrice(), used);
    }

    // A typed mazaneh is an 18-karat quote: the price used follows the purity, and the field
    // stays the user's through refreshes and a currency switch (until a purity or a basis is
    // chosen with a market price, as in gram mode).
    void typedMazanehIsAnEighteenKaratQuote() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        s.setPriceEntry(true);
        QCOMPARE(s.priceLabel(), u"مظنه هر مثقال"_qs);
        screen.prices->fail(0);
        s.setPrice(u"۴۳,۳۱۸,۰۰۰"_qs);
        s.setWeight(u"۱"_qs);
        s.setRefreshInterval(1);
        QTRY_VERIFY(screen.prices->requestCount() >= 2);
        s.setRefreshInterval(1'000'000);
        screen.prices->succeed(1, 12'000'000);
        QCOMPARE(s.price(), u"۴۳,۳۱۸,۰۰۰"_qs);
        s.calculate();
        QCOMPARE(s.basePrice(), 10'000'000.0);

        s.switchCurrency(true);
        QCOMPARE(s.price(), u"۴,۳۳۱,۸۰۰"_qs);
        s.calculate();
        QCOMPARE(s.basePrice(), 10'000'000.0);
        s.switchCurrency(false);

        // Without a market price, a purity change keeps the field and reads it at the purity.
        Screen offline;
        HomeScreenState &o = *offline.state;
        o.setPriceEntry(true);
        offline.prices->fail(0);
        o.setPrice(u"۴۳,۳۱۸,۰۰۰"_qs);
        o.setPurityText(u"۷۴۰"_qs);
        o.answerUnlockPurity(true);
        QCOMPARE(o.price(), u"۴۳,۳۱۸,۰۰۰"_qs);
        QCOMPARE(o.mazanehGramText(),
                 u"هر گرم ۱۸ عیار: ۱۰,۰۰۰,۰۰۰ ریال؛ عیار ۷۴۰: ۹,۸۶۶,۶۶۷ ریال"_qs);
        o.calculate();
        QCOMPARE(o.basePrice(), 10'000'000.0 / 750 * 740);
    }

    // The switch writes the same price in the other form, at the purity in force (rounded, so
    // a round trip may move the last digit); a field the market fills is filled afresh; an
    // empty or unreadable field stays. A result whose price did not move stays fresh.
    void switchingTheModeKeepsThePrice_data() {
        QTest::addColumn<bool>("toMazaneh");
        QTest::addColumn<bool>("market"); // the field as a reply filled it
        QTest::addColumn<double>("purity");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("stale");
        QTest::newRow("typed gram at 750")
            << true << false << 750.0 << u"۱۰,۰۰۰,۰۰۰"_qs << u"۴۳,۳۱۸,۰۰۰"_qs << false;
        // 9,866,667 at 740 is 10,000,000.34 at 750, a mazaneh of 43,318,001.46.
        QTest::newRow("typed gram at 740")
            << true << false << 740.0 << u"۹,۸۶۶,۶۶۷"_qs << u"۴۳,۳۱۸,۰۰۱"_qs << true;
        QTest::newRow("typed mazaneh at 740")
            << false << false << 740.0 << u"۴۳,۳۱۸,۰۰۰"_qs << u"۹,۸۶۶,۶۶۷"_qs << true;
        QTest::newRow("the market's at 740, to mazaneh")
            << true << true << 740.0 << u"۹,۸۶۶,۶۶۷"_qs << u"۴۳,۳۱۸,۰۰۰"_qs << true;
        QTest::newRow("the market's at 740, to grams")
            << false << true << 740.0 << u"۴۳,۳۱۸,۰۰۰"_qs << u"۹,۸۶۶,۶۶۷"_qs << true;
        QTest::newRow("empty") << true << false << 750.0 << QString() << QString() << false;
        QTest::newRow("letters") << true << false << 750.0 << u"abc"_qs << u"abc"_qs << false;
    }

    void switchingTheModeKeepsThePrice() {
        QFETCH(bool, toMazaneh);
        QFETCH(bool, market);
        QFETCH(double, purity);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, stale);
        Screen screen;
        HomeScreenState &s = *screen.state;
        s.setPriceEntry(!toMazaneh);
        screen.prices->succeed(0, 10'000'000);
        if (purity != 750) {
            s.updatePurity(purity);
            s.answerUnlockPurity(true);
        }
        if (!market)
            s.setPrice(before);
        QCOMPARE(s.price(), before);
        s.setWeight(u"۱"_qs);
        s.calculate();
        QSignalSpy labels(&s, &HomeScreenState::isMazanehChanged);
        s.setPriceEntry(toMazaneh);
        QCOMPARE(s.price(), after);
        QCOMPARE(s.isMazaneh(), toMazaneh);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(screen.store->values.value(u"price_entry"_qs),
                 toMazaneh ? u"mazaneh"_qs : u"gram"_qs);
        QCOMPARE(s.resultsStale(), stale);
        s.setPriceEntry(toMazaneh); // the mode in force: nothing moves
        QCOMPARE(labels.size(), 1);
    }

    // The karat conversion's 18-karat price comes back as its mazaneh in mazaneh mode.
    void karatConversionInMazanehMode() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        s.setPriceEntry(true);
        screen.prices->fail(0);
        s.showKaratConversionDialog();
        s.setKaratPrice(u"۱۰,۰۰۰,۰۰۰"_qs);
        s.setKaratPurity(u"۷۴۰"_qs);
        QVERIFY(s.applyKaratConversion());
        QCOMPARE(s.price(), u"۴۳,۳۱۸,۰۰۰"_qs);
        QCOMPARE(s.purity(), 740.0);
        s.calculate();
        QCOMPARE(s.basePrice(), 10'000'000.0 / 750 * 740);
    }

    void aScreenThatIsGoneIgnoresLateReplies() {
        // The real client against a local server that holds its answer until the screen is gone.
        TestHttpsServer server;
        server.setReply(CannedReply::json(R"({"status":"successful","price_rial":450000000})"));
        server.holdReplies();
        LogCapture log;
        // Shared with the watching client, so the count can still be read after the state and its
        // client are destroyed.
        auto lateCompletions = std::make_shared<int>(0);
        auto state = std::make_unique<HomeScreenState>();
        state->setSettingsStore(std::make_shared<MemorySettingsStore>());
        state->setGoldApi(
            std::make_unique<WatchedGoldApi>(server.endpoint(), state.get(), lateCompletions));
        state->start();
        // The request must have reached the server before the screen goes; otherwise nothing would
        // be on its way and the test would prove nothing.
        QTRY_COMPARE(server.requests().size(), 1);

        state.reset();
        server.releaseHeldReplies();
        // The request ends with its screen. Had it lived on, the reply would have completed it,
        // and only then would its connection close.
        QTRY_COMPARE(server.connectionsClosed(), 1);
        QCOMPARE(*lateCompletions, 0);
        QVERIFY(log.lines.isEmpty());
    }
};

// Gives the tests an event loop, which the timers and the network need, without a display. The
// generated moc source is included after the class because Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(TestHomeScreenState)
#include "tst_home_screen_state.moc"
