// The calculator's shown result added to the estimate being made, priced to the very figures
// on its panel, and every live price handed to the estimate for its old gold.
#include "estimate/estimate_session.h"
#include "estimate/gold_units.h"
#include "estimate/printed_estimate.h"
#include "memory_settings_store.h"
#include "platform/app_info.h"
#include "screens/home/home_screen_state.h"
#include "scripted_gold_api.h"
#include "utils/persian_helper.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

namespace {
const QDateTime setAt(QDate(2026, 12, 15), QTime(11, 2), QTimeZone("Asia/Tehran"));

struct Banner {
    QString text;
    BannerQueue::Kind kind;
    QVariantList actions;
};

// A calculator screen on a store, a price source and an estimate that the test controls.
struct Screen {
    std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>();
    EstimateSession session;
    std::unique_ptr<HomeScreenState> state = std::make_unique<HomeScreenState>();
    ScriptedGoldApi *prices = nullptr; // owned by the state
    QList<Banner> banners;
    int dialogs = 0;

    Screen() {
        auto api = std::make_unique<ScriptedGoldApi>();
        prices = api.get();
        state->setGoldApi(std::move(api));
        state->setSettingsStore(store);
        state->setEstimateSession(&session);
        QObject::connect(
            state.get(), &HomeScreenState::bannerRequested, state.get(),
            [this](const QString &text, BannerQueue::Kind kind, const QVariantList &actions) {
                banners.append({text, kind, actions});
            });
        QObject::connect(state.get(), &HomeScreenState::addToEstimateDialogRequested, state.get(),
                         [this] { ++dialogs; });
        state->start();
    }

    // The form of a piece: weight, wage (percent, or per gram in the display currency),
    // profit and tax, as typed.
    void fill(const QString &weight, const QString &wage, bool wageByAmount,
              const QString &profit = u"۷"_qs, const QString &tax = u"۱۰"_qs) {
        state->setWeight(weight);
        state->setWageByAmount(wageByAmount);
        if (wageByAmount)
            state->setWageAmount(wage);
        else
            state->setWagePercent(wage);
        state->setProfit(profit);
        state->setTax(tax);
    }

    // The add button, the description typed, and the dialog's add.
    bool add(const QString &description = {}) {
        const int before = dialogs;
        state->requestAddToEstimate();
        if (dialogs == before)
            return false;
        state->setLineDescription(description);
        return state->addToEstimate();
    }
};

// The value of a printed row with this label's start.
QString rowValue(const PrintedLine &line, const QString &labelStart) {
    for (const PrintedRow &row : line.rows)
        if (row.label.startsWith(labelStart))
            return row.value;
    return QStringLiteral("<none>");
}
} // namespace

class TestHomeToEstimate : public QObject {
    Q_OBJECT

private slots:
    // Whatever the price's source, the currency, the purity or the wage type, the line the
    // estimate prints carries the panel's total with tax and its tax to the digit, and the
    // price the panel's basis line names.
    void addedLinePrintsThePanelsFigures_data() {
        QTest::addColumn<bool>("toman");
        QTest::addColumn<bool>("mazaneh");
        QTest::addColumn<int>("price"); // 0 the market's in the field, 1 typed, 2 field emptied
        QTest::addColumn<double>("purity");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("wage");
        QTest::addColumn<bool>("wageByAmount");
        QTest::addColumn<GoldPrice::Source>("source");

        using S = GoldPrice::Source;
        QTest::newRow("2.5 g, 20 %, market, Rial")
            << false << false << 0 << 750.0 << u"۲.۵"_qs << u"۲۰"_qs << false << S::Market;
        QTest::newRow("2.5 g, 20 %, market, Toman")
            << true << false << 0 << 750.0 << u"۲.۵"_qs << u"۲۰"_qs << false << S::Market;
        QTest::newRow("market at 740, fractions, Rial")
            << false << false << 0 << 740.0 << u"۲.۳۴۵"_qs << u"۱۷.۵"_qs << false << S::Market;
        QTest::newRow("market at 740, fractions, Toman")
            << true << false << 0 << 740.0 << u"۲.۳۴۵"_qs << u"۱۷.۵"_qs << false << S::Market;
        QTest::newRow("emptied field at 740, Toman")
            << true << false << 2 << 740.0 << u"۰.۷۴۲"_qs << u"۱۸"_qs << false << S::Market;
        QTest::newRow("typed, wage per gram, Rial")
            << false << false << 1 << 750.0 << u"۱.۰۰۵"_qs << u"۱,۲۳۴,۵۶۷"_qs << true << S::Typed;
        QTest::newRow("typed, wage per gram, Toman")
            << true << false << 1 << 750.0 << u"۱.۰۰۵"_qs << u"۱۲۳,۴۵۷"_qs << true << S::Typed;
        QTest::newRow("mazaneh typed at 740, Rial")
            << false << true << 1 << 740.0 << u"۳.۳۳۳"_qs << u"۲۱"_qs << false << S::Mazaneh;
        QTest::newRow("mazaneh typed at 585, Toman")
            << true << true << 1 << 585.0 << u"۰.۱۲"_qs << u"۳۰"_qs << false << S::Mazaneh;
        QTest::newRow("market's mazaneh, Toman")
            << true << true << 0 << 750.0 << u"۴.۰۵"_qs << u"۲۱"_qs << false << S::Mazaneh;
    }

    void addedLinePrintsThePanelsFigures() {
        QFETCH(bool, toman);
        QFETCH(bool, mazaneh);
        QFETCH(int, price);
        QFETCH(double, purity);
        QFETCH(QString, weight);
        QFETCH(QString, wage);
        QFETCH(bool, wageByAmount);
        QFETCH(GoldPrice::Source, source);

        Screen screen;
        HomeScreenState &s = *screen.state;
        s.setPriceEntry(mazaneh);
        s.switchCurrency(toman);
        screen.prices->succeed(0, 98'765'432.1, setAt);
        if (purity != 750) {
            s.setPurityText(PersianHelper::toPersian(QString::number(purity)));
            s.answerUnlockPurity(true);
        }
        if (price == 1)
            s.setPrice(mazaneh ? (toman ? u"۴,۳۱۲,۳۴۵"_qs : u"۴۳۱,۲۳۴,۵۶۷"_qs)
                               : (toman ? u"۹,۸۷۶,۵۴۳"_qs : u"۹۸,۷۶۵,۴۳۲"_qs));
        else if (price == 2)
            s.setPrice({});
        screen.fill(weight, wage, wageByAmount);
        s.calculate();
        QVERIFY(s.hasResults());
        QVERIFY(screen.add());

        QCOMPARE(screen.session.lineCount(), 1);
        // The estimate takes the calculator's currency while it is empty.
        QCOMPARE(screen.session.estimate().currency(), toman ? Currency::Toman : Currency::Rial);
        const PrintedEstimate page = PrintedEstimate::of(screen.session.estimate());
        const PrintedLine &line = page.lines.first();
        QCOMPARE(line.total.value, s.totalWithTaxText());
        QCOMPARE(rowValue(line, u"مالیات"_qs), s.totalTaxText());
        QCOMPARE(page.totals.first().value, s.totalWithTaxText());
        // The price used, as the basis line names it, with where it came from.
        const QString basis = s.basisText().section(u": "_qs, 1);
        QVERIFY2(rowValue(line, u"نرخ هر گرم"_qs).startsWith(basis) || mazaneh,
                 qPrintable(rowValue(line, u"نرخ هر گرم"_qs) + u" / "_qs + basis));
        const NewPieceLine &added = std::get<NewPieceLine>(screen.session.estimate().lines()[0]);
        QCOMPARE(added.inputs.price.source, source);
        QCOMPARE(added.inputs.price.perGramAt(purity), s.basePrice());
        QCOMPARE(added.inputs.purity, purity);
        if (source == GoldPrice::Source::Market)
            QCOMPARE(added.inputs.price.setAt, setAt);
        if (source == GoldPrice::Source::Mazaneh)
            QCOMPARE(
                Money::shown(added.inputs.price.mazaneh, toman ? Currency::Toman : Currency::Rial),
                qint64(PersianHelper::parseSafe(s.price())));
        // Every part of the breakdown is the calculator's, before any rounding.
        const NewPieceAmounts exact = NewPieceLine::amounts(added.inputs);
        QCOMPARE(exact.total, s.results().totalWithTax);
        QCOMPARE(exact.tax, s.results().totalTax);
    }

    // The banner says what was added, how many lines the estimate has, and offers the
    // estimate's screen; the description is kept as typed, on one line.
    void addingAsksForADescriptionAndSaysSo() {
        Screen screen;
        HomeScreenState &s = *screen.state;
        screen.prices->succeed(0, 10'000'000);
        screen.fill(u"۱۰"_qs, u"۲۰"_qs, false);
        s.calculate();
        s.setLineDescription(u"left from before"_qs);
        s.requestAddToEstimate();
        QCOMPARE(screen.dialogs, 1);
        QCOMPARE(s.lineDescription(), QString()); // each opening starts empty
        QCOMPARE(screen.session.lineCount(), 0);  // nothing is added before the dialog's add
        s.setLineDescription(u"  انگشتر \n نگین‌دار "_qs);
        QVERIFY(s.addToEstimate());
        QCOMPARE(screen.banners.size(), 1);
        QCOMPARE(
            screen.banners[0].text,
            u"«انگشتر نگین‌دار» به برآورد افزوده شد؛ برآورد اکنون ۱ ردیف دارد."_qs);
        QCOMPARE(screen.banners[0].kind, BannerQueue::Kind::Success);
        QCOMPARE(screen.banners[0].actions, QVariantList{BannerQueue::screenAction(
                                                u"نمایش برآورد"_qs, AppInfo::estimateScreenIndex)});
        QCOMPARE(std::get<NewPieceLine>(screen.session.estimate().lines()[0]).inputs.description,
                 u"انگشتر نگین‌دار"_qs);
        const NewPieceLine &worked = std::get<NewPieceLine>(screen.session.estimate().lines()[0]);
        QCOMPARE(worked.printed, (NewPieceFigures{100'000'000, 20'000'000, 8'400'000, 2'840'000}));

        // The same result again, without a description: a second line.
        QVERIFY(screen.add());
        QCOMPARE(screen.banners.last().text, u"به برآورد افزوده شد؛ برآورد اکنون ۲ ردیف دارد."_qs);
        QCOMPARE(screen.session.lineCount(), 2);
    }

    // Refused, with the reason in a red banner, and the estimate as it was: before any
    // result, with a result that no longer matches the form, for a piece of no weight, and
    // for a line that would carry the estimate past the largest amount.
    void addingIsRefusedWithAReason_data() {
        QTest::addColumn<int>("why");
        QTest::addColumn<QString>("banner");
        QTest::newRow("no result")
            << 0
            << u"هنوز نتیجه‌ای نیست. ابتدا «محاسبه نهایی» را بزنید."_qs;
        QTest::newRow("stale result")
            << 1
            << u"نتیجه با ورودی\u200Cهای فعلی نمی\u200Cخواند. ابتدا «محاسبه نهایی» را بزنید."_qs;
        QTest::newRow("no weight")
            << 2
            << u"وزن طلا صفر است؛ قطعه‌ای بی‌وزن به برآورد افزوده نمی‌شود."_qs;
        QTest::newRow("over the limit")
            << 3
            << u"با این ردیف جمع برآورد از بیشترین مبلغی که برآورد می‌پذیرد می‌گذرد."_qs;
        QTest::newRow("turned stale while the dialog was open")
            << 4
            << u"نتیجه با ورودی\u200Cهای فعلی نمی\u200Cخواند. ابتدا «محاسبه نهایی» را بزنید."_qs;
    }

    void addingIsRefusedWithAReason() {
        QFETCH(int, why);
        QFETCH(QString, banner);
        Screen screen;
        HomeScreenState &s = *screen.state;
        screen.prices->succeed(0, 10'000'000);
        screen.fill(why == 2 ? QString() : u"۱۰"_qs, u"۲۰"_qs, false);
        if (why == 3) {
            // 600,000,000,000,000 Rial of gold already on the estimate.
            NewPieceInputs bullion;
            bullion.weight = 60'000'000;
            bullion.price = GoldPrice::typed(10'000'000);
            QCOMPARE(screen.session.addNewPiece(bullion), Estimate::Edit::Done);
            s.setWeight(u"۴۰,۰۰۰,۰۰۰"_qs);
        }
        if (why != 0)
            s.calculate();
        if (why == 1)
            s.setWeight(u"۱۱"_qs);
        const qsizetype before = screen.session.lineCount();
        if (why == 4) {
            s.requestAddToEstimate();
            QCOMPARE(screen.dialogs, 1);
            s.setTax(u"۹"_qs);
            QVERIFY(!s.addToEstimate());
        } else {
            QVERIFY(!screen.add());
            QCOMPARE(screen.dialogs, 0);
        }
        QCOMPARE(screen.session.lineCount(), before);
        QCOMPARE(screen.banners.size(), 1);
        QCOMPARE(screen.banners[0].text, banner);
        QCOMPARE(screen.banners[0].kind, BannerQueue::Kind::Error);
    }

    // Every 18-karat price the calculator receives, automatic or asked for, with the time the
    // service set it (none when its reply did not say); a failure leaves the last one.
    void everyLivePriceGoesToTheEstimate() {
        Screen screen;
        QSignalSpy changed(&screen.session, &EstimateSession::marketPriceChanged);
        QVERIFY(!screen.session.marketPrice().isValid());
        screen.prices->succeed(0, 450'000'000, setAt);
        QCOMPARE(screen.session.marketPrice(), GoldPrice::market(450'000'000, setAt));
        screen.state->updateReferencePrice(true);
        screen.prices->succeed(1, 460'000'000);
        QCOMPARE(screen.session.marketPrice(), GoldPrice::market(460'000'000, QDateTime()));
        screen.state->updateReferencePrice(false);
        screen.prices->fail(2);
        QCOMPARE(screen.session.marketPrice(), GoldPrice::market(460'000'000, QDateTime()));
        QCOMPARE(changed.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestHomeToEstimate)
#include "tst_home_to_estimate.moc"
