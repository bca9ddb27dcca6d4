// The calculator's price time line and its estimate (copy, PDF), wired through the screen state.
#include "estimate/price_estimate_pdf.h"
#include "memory_settings_store.h"
#include "screens/home/home_screen_state.h"
#include "scripted_gold_api.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

namespace {
const QTimeZone tehran("Asia/Tehran");

QDateTime at(int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second), tehran);
}

// A calculator screen on a clock, a store and a price source that the test controls.
struct Screen {
    std::shared_ptr<QDateTime> now = std::make_shared<QDateTime>(at(15, 14, 40, 30));
    std::unique_ptr<HomeScreenState> state = std::make_unique<HomeScreenState>();
    ScriptedGoldApi *prices = nullptr; // owned by the state
    QList<std::pair<QString, bool>> banners;

    Screen() {
        auto api = std::make_unique<ScriptedGoldApi>();
        prices = api.get();
        state->setGoldApi(std::move(api));
        state->setSettingsStore(std::make_shared<MemorySettingsStore>());
        state->setClock(PriceTimeText([now = now] { return *now; }, tehran));
        QObject::connect(state.get(), &HomeScreenState::bannerRequested, state.get(),
                         [this](const QString &message, BannerQueue::Kind kind) {
                             banners.append({message, kind == BannerQueue::Kind::Error});
                         });
        state->start();
    }

    QTimer *timeTimer() const {
        return state->findChild<QTimer *>(QStringLiteral("priceTimeTimer"));
    }
    // The periodic refresh goes off.
    void refresh() {
        for (QTimer *timer : state->findChildren<QTimer *>()) {
            if (timer != timeTimer())
                QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        }
    }
    // The clock moves on to `when`, and the timer goes off as if it had slept until then.
    void wakeAt(const QDateTime &when) {
        *now = when;
        QVERIFY(QMetaObject::invokeMethod(timeTimer(), "timeout"));
    }

    // The worked example: 10,000,000 Rial a gram, wage 20 %, profit 7 %, tax 10 %, 2.5 g.
    void calculateWorkedExample(bool isToman) {
        prices->succeed(0, 10'000'000);
        state->switchCurrency(isToman);
        state->setWeight(QStringLiteral("۲.۵"));
        state->setWagePercent(QStringLiteral("۲۰"));
        state->setProfit(QStringLiteral("۷"));
        state->setTax(QStringLiteral("۱۰"));
        state->calculate();
        QVERIFY(state->hasResults());
        banners.clear();
    }
};

const QString fresh1432 = QStringLiteral("به\u200Cروزرسانی قیمت: ساعت ۱۴:۳۲");
const QString saved = QStringLiteral("فایل PDF ذخیره شد");
const QString notSaved = QStringLiteral("ذخیره فایل انجام نشد");
const QString staleRefused =
    QStringLiteral("نتیجه با ورودی\u200Cهای فعلی نمی\u200Cخواند. ابتدا «محاسبه نهایی» را بزنید.");

QStringList entries(const QString &path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
} // namespace

class TestHomeScreenEstimate : public QObject {
    Q_OBJECT
private slots:
    // The page writer keeps its fonts in the cache folder: the test's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The line follows the last successful fetch, automatic or on demand.
    void priceTimeFollowsTheLastSuccess_data() {
        QTest::addColumn<bool>("onDemand");
        QTest::addColumn<QDateTime>("updatedAt"); // invalid: the reply gave no time
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stale");
        QTest::newRow("automatic, today") << false << at(15, 14, 32) << fresh1432 << false;
        QTest::newRow("on demand, today") << true << at(15, 14, 32) << fresh1432 << false;
        QTest::newRow("automatic, yesterday")
            << false << at(14, 14, 32)
            << QStringLiteral("به\u200Cروزرسانی قیمت: ۱۴۰۵/۰۹/۲۳ ساعت ۱۴:۳۲ (بیش از یک ساعت پیش)")
            << true;
        QTest::newRow("automatic, no time") << false << QDateTime() << QString() << false;
        QTest::newRow("on demand, no time") << true << QDateTime() << QString() << false;
    }

    void priceTimeFollowsTheLastSuccess() {
        QFETCH(bool, onDemand);
        QFETCH(QDateTime, updatedAt);
        QFETCH(QString, text);
        QFETCH(bool, stale);
        Screen screen;
        QCOMPARE(screen.state->priceTimeText(), QString());
        if (onDemand) {
            screen.prices->fail(0);
            // No price at all: the card's "..." carries the failure mark, not a loading look.
            QCOMPARE(screen.state->liveMark(), HomeScreenState::LiveMark::Failed);
            QCOMPARE(screen.state->usedGoldPriceSpoken(), u"...، دریافت قیمت انجام نشد"_qs);
            screen.state->updateReferencePrice(false);
        }
        const int request = onDemand ? 1 : 0;
        QSignalSpy changed(screen.state.get(), &HomeScreenState::priceTimeChanged);
        screen.prices->succeed(request, 450'000'000,
                               updatedAt.isValid() ? std::optional(updatedAt) : std::nullopt);
        QCOMPARE(screen.state->priceTimeText(), text);
        QCOMPARE(screen.state->priceTimeStale(), stale);
        // An old price is marked on the card itself, and said so to a screen reader.
        QCOMPARE(screen.state->liveMark(),
                 stale ? HomeScreenState::LiveMark::Stale : HomeScreenState::LiveMark::Clear);
        QCOMPARE(screen.state->newGoldPriceSpoken(),
                 stale ? u"۴۵۰,۰۰۰,۰۰۰، این قیمت بیش از یک ساعت پیش به\u200Cروز شده است"_qs
                       : u"۴۵۰,۰۰۰,۰۰۰"_qs);
        QCOMPARE(changed.size(), text.isEmpty() ? 0 : 1);
        // Without a time there is nothing to keep up to date.
        QCOMPARE(bool(screen.timeTimer()), updatedAt.isValid());
    }

    void failedRefreshKeepsTheLineAndATimelessSuccessClearsIt() {
        Screen screen;
        screen.prices->succeed(0, 450'000'000, at(15, 14, 32));
        QCOMPARE(screen.state->priceTimeText(), fresh1432);
        QSignalSpy changed(screen.state.get(), &HomeScreenState::priceTimeChanged);

        screen.refresh();
        QCOMPARE(screen.prices->requestCount(), 2);
        screen.prices->fail(1);
        screen.state->updateReferencePrice(true);
        screen.prices->fail(2);
        QVERIFY(screen.state->priceFetchFailed());
        QCOMPARE(screen.state->priceTimeText(), fresh1432);
        QVERIFY(screen.timeTimer()->isActive());
        QCOMPARE(changed.size(), 0);

        // After a suspend the timer is late; a failed refresh still brings the line up to date.
        *screen.now = at(15, 16, 0);
        screen.refresh();
        screen.prices->fail(3);
        QCOMPARE(screen.state->priceTimeText(), fresh1432 + u" (بیش از یک ساعت پیش)"_qs);
        QCOMPARE(changed.size(), 1);

        screen.state->updateReferencePrice(false);
        screen.prices->succeed(4, 450'000'000);
        QCOMPARE(screen.state->priceTimeText(), QString());
        QVERIFY(!screen.timeTimer()->isActive());
        QCOMPARE(changed.size(), 2);
    }

    // One single-shot timer, set for the minute the line next changes and re-armed each time.
    void timerSleepsUntilTheLineChanges() {
        Screen screen; // now: 14:40:30
        screen.prices->succeed(0, 450'000'000, at(15, 14, 32));
        QTimer *timer = screen.timeTimer();
        QVERIFY(timer);
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
        QVERIFY(timer->isActive());
        // Stale just after 15:32, shown from 15:33.
        QCOMPARE(timer->interval(), (52 * 60 + 30) * 1000);

        screen.wakeAt(at(15, 15, 33));
        QCOMPARE(screen.state->priceTimeText(),
                 fresh1432 + QStringLiteral(" (بیش از یک ساعت پیش)"));
        QVERIFY(screen.state->priceTimeStale());
        // Next at midnight, when the time gains its date.
        QCOMPARE(timer->interval(), (8 * 60 + 27) * 60 * 1000);

        screen.wakeAt(at(16, 0, 0));
        QCOMPARE(
            screen.state->priceTimeText(),
            QStringLiteral("به\u200Cروزرسانی قیمت: ۱۴۰۵/۰۹/۲۴ ساعت ۱۴:۳۲ (بیش از یک ساعت پیش)"));
        QVERIFY(!timer->isActive()); // nothing will change any more

        // A later price re-arms the same timer.
        screen.refresh();
        screen.prices->succeed(1, 450'000'000, at(15, 23, 59, 30));
        QCOMPARE(screen.state->priceTimeText(),
                 QStringLiteral("به\u200Cروزرسانی قیمت: ۱۴۰۵/۰۹/۲۴ ساعت ۲۳:۵۹"));
        QCOMPARE(timer->interval(), 60 * 60 * 1000); // stale after 00:59:30, shown from 01:00
        QCOMPARE(screen.state->findChildren<QTimer *>(QStringLiteral("priceTimeTimer")).size(), 1);
    }

    // The copy is the estimate of the inputs the shown results were computed from.
    void copyPutsTheBreakdownOnTheClipboard_data() {
        QTest::addColumn<bool>("isToman");
        QTest::addColumn<QString>("expected");
        const auto text = [](const QString &price, const QStringList &results) {
            QStringList lines = {u"فی طلا: "_qs + price,     u"وزن طلا: ۲.۵ گرم"_qs,
                                 u"عیار (خلوص طلا): ۷۵۰"_qs, u"درصد تکفروشی: ۷ %"_qs,
                                 u"اجرت درصدی: ۲۰ %"_qs,     u"مالیات: ۱۰ %"_qs};
            const QStringList labels = {u"اجرت هر گرم"_qs,         u"مالیات ۱ گرم"_qs,
                                        u"ارزش کل بدون مالیات"_qs, u"کل مالیات"_qs,
                                        u"ارزش کل با مالیات"_qs,   u"مبنای محاسبه"_qs};
            for (qsizetype i = 0; i < labels.size(); ++i)
                lines.append(labels.at(i) + u": "_qs + results.at(i));
            return u"\u200F"_qs + lines.join(u"\n\u200F"_qs);
        };
        QTest::newRow("Rial") << false
                              << text(u"۱۰,۰۰۰,۰۰۰ ریال"_qs,
                                      {u"۲,۰۰۰,۰۰۰ ریال"_qs, u"۲۸۴,۰۰۰ ریال"_qs,
                                       u"۳۲,۱۰۰,۰۰۰ ریال"_qs, u"۷۱۰,۰۰۰ ریال"_qs,
                                       u"۳۲,۸۱۰,۰۰۰ ریال"_qs, u"۱۰,۰۰۰,۰۰۰ ریال"_qs});
        QTest::newRow("Toman") << true
                               << text(u"۱,۰۰۰,۰۰۰ تومان"_qs,
                                       {u"۲۰۰,۰۰۰ تومان"_qs, u"۲۸,۴۰۰ تومان"_qs,
                                        u"۳,۲۱۰,۰۰۰ تومان"_qs, u"۷۱,۰۰۰ تومان"_qs,
                                        u"۳,۲۸۱,۰۰۰ تومان"_qs, u"۱,۰۰۰,۰۰۰ تومان"_qs});
    }

    void copyPutsTheBreakdownOnTheClipboard() {
        QFETCH(bool, isToman);
        QFETCH(QString, expected);
        Screen screen;
        screen.calculateWorkedExample(isToman);

        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        screen.state->copyEstimate();
        QCOMPARE(clipboard->text(), expected);
        QCOMPARE(clipboard->text().toUtf8(), expected.toUtf8());
        QCOMPARE(screen.banners, (QList<std::pair<QString, bool>>{{u"کپی شد"_qs, false}}));
        // The panel lists the same inputs the copy starts with.
        const QStringList listed = screen.state->resultInputs();
        QCOMPARE(listed.size(), 6);
        QVERIFY(expected.startsWith(u"\u200F"_qs + listed.join(u"\n\u200F"_qs) + u'\n'));

        // With the panel hidden there is nothing to copy.
        screen.state->switchCurrency(!isToman);
        clipboard->clear();
        screen.state->copyEstimate();
        QCOMPARE(clipboard->text(), QString());
        QCOMPARE(screen.banners.size(), 1);
    }

    // Any input moved after the calculation, by the user or by a price reply, leaves results
    // that no longer match the screen: they turn stale, and the copy and the PDF refuse with a
    // red banner until the next calculation. The same input back (in any spelling) matches
    // again.
    void resultsTurnStaleWhenAnInputMoves_data() {
        QTest::addColumn<int>("input");
        QTest::newRow("weight") << 0;
        QTest::newRow("price typed") << 1;
        QTest::newRow("profit") << 2;
        QTest::newRow("wage percent") << 3;
        QTest::newRow("wage type") << 4;
        QTest::newRow("tax emptied") << 5;
        QTest::newRow("purity chip") << 6;
        QTest::newRow("refresh refills the market's field") << 7;
        QTest::newRow("refresh moves the price behind an emptied field") << 8;
    }

    void resultsTurnStaleWhenAnInputMoves() {
        QFETCH(int, input);
        Screen screen;
        HomeScreenState &s = *screen.state;
        screen.calculateWorkedExample(false);
        const QString before = s.estimate()->clipboardText();
        const auto refreshAt = [&](double rial) {
            screen.refresh();
            screen.prices->succeed(screen.prices->requestCount() - 1, rial);
        };
        const auto move = [&](bool away) {
            switch (input) {
            case 0:
                s.setWeight(away ? u"۳"_qs : u"2.5"_qs);
                break;
            case 1:
                s.setPrice(away ? u"۱۱,۰۰۰,۰۰۰"_qs : u"10000000"_qs);
                break;
            case 2:
                s.setProfit(away ? u"۸"_qs : u"۷"_qs);
                break;
            case 3:
                s.setWagePercent(away ? u"۲۱"_qs : u"۲۰"_qs);
                break;
            case 4:
                s.setWageByAmount(away);
                break;
            case 5:
                s.setTax(away ? QString() : u"۱۰"_qs);
                break;
            case 6:
                s.updatePurity(away ? 740 : 750);
                s.answerUnlockPurity(true);
                break;
            case 7:
                refreshAt(away ? 11'000'000 : 10'000'000);
                break;
            default:
                if (away) {
                    s.setPrice({}); // the same market price: still matching
                    QVERIFY(!s.resultsStale());
                }
                refreshAt(away ? 11'000'000 : 10'000'000);
            }
        };
        QSignalSpy staleChanged(&s, &HomeScreenState::resultsStaleChanged);
        QSignalSpy pdfAsked(&s, &HomeScreenState::estimatePdfDialogRequested);
        move(true);
        QVERIFY(s.resultsStale());
        QCOMPARE(staleChanged.size(), 1);
        QVERIFY(s.hasResults()); // still shown, dimmed, for reference

        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        s.copyEstimate();
        QCOMPARE(clipboard->text(), QString());
        // The save dialog is never offered, so nothing can be written from stale results.
        s.requestEstimatePdf();
        QCOMPARE(pdfAsked.size(), 0);
        QVERIFY(!s.estimateSave());
        QCOMPARE(screen.banners, (QList<std::pair<QString, bool>>(2, {staleRefused, true})));

        move(false);
        QVERIFY(!s.resultsStale());
        s.copyEstimate();
        QCOMPARE(clipboard->text(), before);

        // A new calculation from the moved input matches it, and is what the copy prints.
        move(true);
        QVERIFY(s.resultsStale());
        s.calculate();
        QVERIFY(!s.resultsStale());
        QVERIFY(s.estimate()->clipboardText() != before);
        s.copyEstimate();
        QCOMPARE(clipboard->text(), s.estimate()->clipboardText());
    }

    // The copy (and the page, from the same estimate) says when the market price it used was
    // set, with its date; a price the user typed has no such time.
    void estimateCarriesThePriceTime_data() {
        QTest::addColumn<QString>("typedPrice"); // "-": the field emptied
        QTest::addColumn<QString>("priceTime");
        QTest::addColumn<QString>("priceLine"); // the price the panel, copy and page print
        const QString market = QStringLiteral("به\u200Cروزرسانی قیمت: ۱۴۰۵/۰۹/۲۴ ساعت ۱۴:۳۲");
        QTest::newRow("market price") << QString() << market << u"۱۰,۰۰۰,۰۰۰ ریال"_qs;
        QTest::newRow("typed price") << u"9000000"_qs << QString() << u"۹,۰۰۰,۰۰۰ ریال"_qs;
        QTest::newRow("emptied field: the market's price")
            << u"-"_qs << market << u"۱۰,۰۰۰,۰۰۰ ریال"_qs;
    }

    void estimateCarriesThePriceTime() {
        QFETCH(QString, typedPrice);
        QFETCH(QString, priceTime);
        QFETCH(QString, priceLine);
        Screen screen;
        screen.prices->succeed(0, 10'000'000, at(15, 14, 32));
        if (!typedPrice.isEmpty())
            screen.state->setPrice(typedPrice == u"-"_qs ? QString() : typedPrice);
        screen.state->setWeight(QStringLiteral("۲.۵"));
        screen.state->calculate();
        QVERIFY(screen.state->estimate());
        QCOMPARE(screen.state->estimate()->priceTimeLine(), priceTime);
        QCOMPARE(screen.state->resultPriceTime(), priceTime);
        QCOMPARE(screen.state->estimate()->inputLines().first().value, priceLine);
        QCOMPARE(screen.state->resultInputs().first(), u"فی طلا: "_qs + priceLine);
        const QString copied = screen.state->estimate()->clipboardText();
        QCOMPARE(copied.endsWith(u"\u200F"_qs + priceTime), !priceTime.isEmpty());
        QVERIFY(copied.endsWith(screen.state->estimate()->basisLine()) == priceTime.isEmpty());
    }

    // Only with results; the dialog's state proposes a name dated to the minute of the
    // estimate, and each request makes a fresh one.
    void saveAsksForAPlaceOnlyWithResults() {
        Screen screen;
        QSignalSpy asked(screen.state.get(), &HomeScreenState::estimatePdfDialogRequested);
        screen.state->requestEstimatePdf();
        QCOMPARE(asked.size(), 0);
        screen.calculateWorkedExample(false);
        screen.state->requestEstimatePdf();
        QCOMPARE(asked.size(), 1);
        auto *save = asked.first().first().value<SaveFileState *>();
        QCOMPARE(save, screen.state->estimateSave());
        QVERIFY(save->name().startsWith(PriceEstimatePdf::defaultFileName(*screen.now).chopped(4)));
        QCOMPARE(save->title(), screen.state->pdfText());
        const QPointer<SaveFileState> first = save;
        screen.state->requestEstimatePdf();
        QTRY_VERIFY(!first);
    }

    // Saved: the green banner with its two actions, the file and its folder; not saved: the
    // red one, and nothing left behind.
    void saveReportsInTheBanner_data() {
        QTest::addColumn<bool>("folderGone");
        QTest::newRow("saved") << false;
        QTest::newRow("folder gone") << true;
    }

    void saveReportsInTheBanner() {
        QFETCH(bool, folderGone);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("estimates"));
        QVERIFY(QDir().mkdir(folder));
        Screen screen;
        QVariantList actions;
        QObject::connect(screen.state.get(), &HomeScreenState::bannerRequested, screen.state.get(),
                         [&](const QString &, BannerQueue::Kind, const QVariantList &given) {
                             actions = given;
                         });
        screen.calculateWorkedExample(false);
        screen.state->requestEstimatePdf();
        SaveFileState *save = screen.state->estimateSave();
        save->openFolder(folder);
        if (folderGone)
            QVERIFY(QDir(folder).removeRecursively());
        save->save();
        if (folderGone) {
            QCOMPARE(screen.banners, (QList<std::pair<QString, bool>>{{notSaved, true}}));
            QVERIFY(actions.isEmpty());
            QCOMPARE(entries(dir.path()), QStringList{});
            return;
        }
        const QString path = QDir(folder).filePath(save->name());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF-"));
        QCOMPARE(entries(folder), QStringList{save->name()});
        QCOMPARE(screen.banners, (QList<std::pair<QString, bool>>{{saved, false}}));
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0].toMap().value(u"url"_qs).toUrl(), QUrl::fromLocalFile(path));
        QCOMPARE(actions[1].toMap().value(u"url"_qs).toUrl(), QUrl::fromLocalFile(folder));
        QCOMPARE(actions[0].toMap().value(u"text"_qs).toString(), u"باز کردن فایل"_qs);
        QCOMPARE(actions[1].toMap().value(u"text"_qs).toString(), u"باز کردن پوشه"_qs);
    }
};

QTEST_MAIN(TestHomeScreenEstimate)
#include "tst_home_screen_estimate.moc"
