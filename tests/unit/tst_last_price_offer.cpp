#include "estimate/estimate_session.h"
#include "estimate/gold_units.h"
#include "estimate/number_text.h"
#include "history/history_store.h"
#include "history_fixture.h"
#include "memory_settings_store.h"
#include "screens/home/home_screen_state.h"
#include "scripted_gold_api.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Now, for every case, in Tehran: 1405/10/13 15:00, moving on as the test runs.
const QDateTime base(QDate(2027, 1, 3), QTime(15, 0), QTimeZone(3 * 3600 + 30 * 60));

constexpr double lastRial = 450'000'000;

// A calculator over a history the test fills, a price source it answers, a clock that runs.
struct Calculator {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("history.sqlite"));
    std::unique_ptr<HistoryStore> history;
    std::shared_ptr<MemorySettingsStore> settings = std::make_shared<MemorySettingsStore>();
    EstimateSession session;
    std::unique_ptr<HomeScreenState> state = std::make_unique<HomeScreenState>();
    ScriptedGoldApi *prices = nullptr; // owned by the state
    QList<QString> banners;
    QElapsedTimer running;

    // `kept`: the last price in the history, set this long before now (none: an empty
    // history); `serviceTime`: whether the service said when it set it.
    Calculator(std::optional<qint64> keptSecondsAgo, bool serviceTime = true,
               qint64 maxAgeSeconds = PriceLimits::defaultMaxAgeSeconds) {
        running.start();
        if (keptSecondsAgo) {
            HistoryDatabase database(file);
            database.open();
            const QDateTime setAt = base.addSecs(-*keptSecondsAgo).toUTC();
            database.recordPrice(lastRial, setAt.addSecs(serviceTime ? 30 : 0),
                                 serviceTime ? std::optional(setAt) : std::nullopt);
        }
        history = std::make_unique<HistoryStore>(file);
        auto api = std::make_unique<ScriptedGoldApi>();
        prices = api.get();
        state->setGoldApi(std::move(api));
        state->setSettingsStore(settings);
        state->setClock(
            PriceTimeText([this] { return base.addMSecs(running.elapsed()); }, base.timeZone()));
        state->lastPrice()->setStore(history.get());
        state->lastPrice()->setMaxAgeSeconds(maxAgeSeconds);
        state->setEstimateSession(&session);
        QObject::connect(state.get(), &HomeScreenState::bannerRequested, state.get(),
                         [this](const QString &message) { banners.append(message); });
        state->start();
    }

    // Waits until the history has answered everything asked of it so far.
    void waitForTheHistory() {
        bool answered = false;
        QObject context;
        history->page(&context, {}, [&](const auto &) { answered = true; });
        QTRY_VERIFY(answered);
    }

    std::optional<LastPrice> kept() {
        std::optional<LastPrice> last;
        bool answered = false;
        QObject context;
        history->lastPrice(&context, [&](const auto &result) {
            answered = true;
            if (result.ok() && *result.value)
                last = **result.value;
        });
        [&] { QTRY_VERIFY(answered); }();
        return last;
    }
};

} // namespace

// The last price received, offered honestly when the service cannot be reached: shown with
// its time and marked stale, put in the price field only by the user, never past the
// service's own limit, never from a history that cannot be read, and nothing once the screen
// is gone. Every price received is kept.
class TestLastPriceOffer : public QObject {
    Q_OBJECT

private slots:
    void offeredAfterAFailedFetch_data() {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("serviceTime");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("time");
        QTest::newRow("an hour old") << qint64(3600) << true << true
                                     << u"آخرین قیمت دریافت\u200Cشده؛ به\u200Cروزرسانی قیمت: ساعت "
                                        "۱۴:۰۰ (بیش از یک ساعت پیش)"_qs;
        QTest::newRow("exactly the service's limit, yesterday")
            << qint64(24 * 3600) << true << true
            << u"آخرین قیمت دریافت\u200Cشده؛ به\u200Cروزرسانی قیمت: ۱۴۰۵/۱۰/۱۲ ساعت ۱۵:۰۰ (بیش از "
               "یک ساعت پیش)"_qs;
        QTest::newRow("a second past it") << qint64(24 * 3600 + 1) << true << false << QString();
        QTest::newRow("without the service's time: its first arrival")
            << qint64(7200) << false << true
            << u"آخرین قیمت دریافت\u200Cشده در ۱۴۰۵/۱۰/۱۳ ساعت ۱۳:۰۰"_qs;
        QTest::newRow("without the service's time, too old")
            << qint64(24 * 3600 + 60) << false << false << QString();
    }

    void offeredAfterAFailedFetch() {
        QFETCH(qint64, age);
        QFETCH(bool, serviceTime);
        QFETCH(bool, offered);
        QFETCH(QString, time);
        Calculator calculator(age, serviceTime);
        HomeScreenState &s = *calculator.state;
        LastPriceOffer &offer = *s.lastPrice();
        QVERIFY(!offer.shown());
        calculator.prices->fail(0);
        QVERIFY(s.priceFetchFailed());
        calculator.waitForTheHistory();
        QCOMPARE(offer.shown(), offered);
        if (!offered) {
            QCOMPARE(offer.newGoldText(), QString());
            return;
        }
        QCOMPARE(offer.newGoldText(), u"۴۵۰,۰۰۰,۰۰۰"_qs);
        QCOMPARE(offer.usedGoldText(), u"۴۴۴,۰۰۰,۰۰۰"_qs);
        QCOMPARE(offer.timeText(), time);
        QCOMPARE(offer.newGoldSpoken(), u"۴۵۰,۰۰۰,۰۰۰، "_qs + time);
        // The card's own figures stay empty: the offer is shown as what it is.
        QCOMPARE(s.newGoldPriceText(), u"..."_qs);
        // In Toman, as every figure of the card.
        s.switchCurrency(true);
        QCOMPARE(offer.newGoldText(), u"۴۵,۰۰۰,۰۰۰"_qs);
    }

    // Nothing uses the last price on its own; the user's action puts it in the price field
    // at the purity in force, as a price they typed, which later prices leave alone.
    void usedOnlyOnTheUsersAction() {
        Calculator calculator(3600);
        HomeScreenState &s = *calculator.state;
        calculator.prices->fail(0);
        QTRY_VERIFY(s.lastPrice()->shown());
        QCOMPARE(s.price(), QString());
        QCOMPARE(s.basePrice(), 0.0);
        s.calculate();
        QVERIFY(!s.hasResults());
        QCOMPARE(calculator.banners, QList<QString>{u"لطفاً قیمت پایه را مشخص کنید"_qs});

        s.updatePurity(740);
        s.answerUnlockPurity(true);
        s.useLastPrice();
        QCOMPARE(s.price(), ::priceText(lastRial / 750 * 740, false));
        s.setWeight(u"۲"_qs);
        s.calculate();
        QVERIFY(s.hasResults());
        QCOMPARE(s.basePrice(), std::round(lastRial / 750 * 740));

        // The service is back at the next refresh: the live price shows and the offer goes;
        // the field stays the user's.
        s.setRefreshInterval(30);
        QTRY_VERIFY(calculator.prices->requestCount() >= 2);
        calculator.prices->succeed(1, 460'000'000);
        QCOMPARE(s.newGoldPriceText(), u"۴۶۰,۰۰۰,۰۰۰"_qs);
        QVERIFY(!s.lastPrice()->shown());
        QCOMPARE(s.price(), ::priceText(lastRial / 750 * 740, false));
    }

    // With the field taking a mazaneh, the last price goes in as one, and the gram price it
    // gives is the price received.
    void usedAsAMazanehWhileTheFieldTakesOne() {
        Calculator calculator(3600);
        HomeScreenState &s = *calculator.state;
        s.setPriceEntry(true);
        calculator.prices->fail(0);
        QTRY_VERIFY(s.lastPrice()->shown());
        s.useLastPrice();
        QCOMPARE(s.price(), ::priceText(GoldUnits::mazanehFromGram18(lastRial), false));
        s.setWeight(u"۱"_qs);
        s.calculate();
        QVERIFY(s.hasResults());
        QCOMPARE(s.basePrice(), lastRial);
    }

    // Each price received is kept with the service's time (and is the market price of the
    // estimate being made); with a price in this run, a later failure offers nothing.
    void everyPriceReceivedIsKept() {
        Calculator calculator(std::nullopt);
        HomeScreenState &s = *calculator.state;
        const QDateTime setAt = base.addSecs(-300).toUTC();
        calculator.prices->succeed(0, 451'000'000, setAt);
        const std::optional<LastPrice> kept = calculator.kept();
        QVERIFY(kept);
        QCOMPARE(kept->rial, 451'000'000.0);
        QCOMPARE(kept->updatedAt, setAt);
        QCOMPARE(calculator.session.marketPrice(), GoldPrice::market(451'000'000, setAt));

        s.refreshReferencePrice();
        calculator.prices->fail(1);
        calculator.waitForTheHistory();
        QVERIFY(!s.lastPrice()->shown());
        QCOMPARE(s.newGoldPriceText(), u"۴۵۱,۰۰۰,۰۰۰"_qs);

        // The same price again is kept once; a new one, or the same set anew, is a new row.
        const auto rows = [&calculator] {
            return HistoryFixture::sqliteRows(calculator.file,
                                              u"SELECT rial, updated_at FROM received_prices"_qs);
        };
        s.refreshReferencePrice();
        calculator.prices->succeed(2, 451'000'000, setAt);
        s.refreshReferencePrice();
        calculator.prices->succeed(3, 452'000'000, setAt.addSecs(60));
        s.refreshReferencePrice();
        calculator.prices->succeed(4, 452'000'000, setAt.addSecs(120));
        calculator.waitForTheHistory();
        QCOMPARE(rows().size(), 3);
        QCOMPARE(calculator.kept()->updatedAt, setAt.addSecs(120));
    }

    void notOfferedWhenTheHistoryCannotBeRead() {
        Calculator calculator(std::nullopt);
        QCOMPARE(HistoryFixture::sqliteExec(
                     calculator.file, u"PRAGMA application_id = 1417037929;"
                                      " PRAGMA user_version = 999; CREATE TABLE later (x);"_qs),
                 QString());
        calculator.prices->fail(0);
        calculator.waitForTheHistory();
        QCOMPARE(calculator.history->report()->kind, HistoryReport::Kind::FutureVersion);
        QVERIFY(!calculator.state->lastPrice()->shown());
    }

    // Offered a second before the limit, it is withdrawn once the limit has passed, with no
    // fetch in between.
    void withdrawnOnceItPassesTheLimit() {
        Calculator calculator(1, true, 2);
        LastPriceOffer &offer = *calculator.state->lastPrice();
        QSignalSpy changed(&offer, &LastPriceOffer::changed);
        calculator.prices->fail(0);
        QTRY_VERIFY(offer.shown());
        QTRY_VERIFY_WITH_TIMEOUT(!offer.shown(), 5000);
        QVERIFY(calculator.running.elapsed() >= 1900);
        QCOMPARE(changed.size(), 2);
    }

    // The screen goes while the history looks for the price: nothing arrives anywhere.
    void nothingAfterTheScreenIsGone() {
        Calculator calculator(3600);
        QPointer<LastPriceOffer> offer = calculator.state->lastPrice();
        QSignalSpy changed(offer.data(), &LastPriceOffer::changed);
        calculator.prices->fail(0);
        calculator.state.reset();
        QVERIFY(!offer);
        calculator.waitForTheHistory();
        QTest::qWait(50);
        QCOMPARE(changed.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLastPriceOffer)
#include "tst_last_price_offer.moc"
