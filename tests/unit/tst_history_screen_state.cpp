#include "screens/history/history_screen_state.h"

#include "estimate/estimate_document.h"
#include "estimate/estimate_session.h"
#include "estimate/printed_estimate.h"
#include "estimate_fixtures.h"
#include "history/history_store.h"
#include "history_fixture.h"
#include "memory_settings_store.h"
#include "screens/estimate/estimate_output_state.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

QTimeZone tehran() {
    return HistoryFixture::tehran();
}

QDateTime local(int y, int m, int d, int h = 12, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), tehran());
}

// Today, for every case: 1405/10/13 (Sunday 3 January 2027), 15:00 in Tehran.
QDateTime now() {
    return local(2027, 1, 3, 15, 0);
}

struct Kept {
    QString customer;
    QString phone;
    QString description;
    QDateTime createdAt;
    double weight = 10;
};

// A real estimate as the estimate screen keeps it: its document (without the number the
// history gives), its summary, its time.
Estimate estimateFor(const Kept &kept) {
    NewPieceInputs piece = workedPiece(kept.description);
    piece.weight = kept.weight;
    piece.price = GoldPrice::market(10'000'000, kept.createdAt.addSecs(-600));
    OldGoldInputs old = oldGoldOf(2, 10'000'000);
    old.price = piece.price;
    Estimate estimate = estimateOf(Currency::Rial, piece, old);
    estimate.setCustomer({kept.customer, kept.phone});
    estimate.setShop({u"طلای نمونه"_qs, u"تهران، بازار"_qs, u"021-5555"_qs, {}});
    estimate.setCreatedAt(kept.createdAt.toUTC());
    return estimate;
}

EstimateToSave toSave(const Estimate &estimate) {
    const EstimateTotals rial = estimate.totals(Currency::Rial);
    QStringList descriptions;
    for (const EstimateLine &line : estimate.lines())
        descriptions.append(std::visit([](const auto &l) { return l.inputs.description; }, line));
    return {EstimateDocument::toJson(estimate),
            {estimate.customer().name, estimate.customer().phone, descriptions.join(u' '),
             rial.newPieces, rial.due()},
            estimate.createdAt()};
}

// Numbers 1 … 6, oldest first.
QList<Kept> fixture() {
    return {
        {u"علی رضایی"_qs, u"09121110001"_qs, u"انگشتر"_qs, local(2026, 3, 20, 18, 0)}, // 1404/12/29
        {u"مریم احمدی"_qs, u"09352220002"_qs, u"گوشواره"_qs,
         local(2026, 3, 21, 9, 0)}, // 1405/01/01
        {u"سارا کریمی"_qs, u"09193330003"_qs, u"دستبند"_qs,
         local(2026, 12, 10, 11, 0)},                                                // 1405/09/19
        {u"حسین رضایی"_qs, {}, u"گوشواره و پلاک"_qs, local(2026, 12, 23, 10, 0)},    // 1405/10/02
        {u"لیلا نوری"_qs, u"09124440004"_qs, u"سرویس"_qs, local(2027, 1, 2, 20, 0)}, // 1405/10/12
        {u"کاوه"_qs, u"09125550005"_qs, u"النگو"_qs, local(2027, 1, 3, 9, 30)},      // 1405/10/13
    };
}

QList<qint64> numbersIn(const HistoryListModel &model) {
    QList<qint64> numbers;
    for (int row = 0; row < model.rowCount(); ++row)
        numbers.append(model.numberAt(row));
    return numbers;
}

QStringList bannerTexts(const BannerQueue &banners) {
    QStringList texts;
    for (int row = 0; row < banners.rowCount(); ++row)
        texts.append(banners.data(banners.index(row), BannerQueue::TextRole).toString());
    return texts;
}

} // namespace

// The history screen's state over a small history: the list searched and filtered by Jalali
// days, its empty states, paging; deletion with an undo, copies; an estimate opened as kept;
// re-pricing into the estimate being made; CSV, backup and restore through the file dialogs.
class TestHistoryScreenState : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    int _files = 0;
    QString _file;
    std::unique_ptr<HistoryStore> _store;
    std::shared_ptr<MemorySettingsStore> _settings;
    std::unique_ptr<BannerQueue> _banners;
    std::unique_ptr<EstimateSession> _session;
    std::unique_ptr<HistoryScreenState> _state;

    QString newFile() { return _dir.filePath(u"h%1.sqlite"_qs.arg(++_files)); }

    // A history holding the estimates (numbers from 1), the state over it, its first page in.
    void makeState(const QList<Kept> &kept = fixture()) {
        _file = newFile();
        {
            HistoryDatabase database(_file);
            database.open();
            for (const Kept &k : kept)
                QVERIFY(database.save(toSave(estimateFor(k))).ok());
        }
        makeStateOn(_file);
    }

    void makeStateOn(const QString &file) {
        _state.reset();
        _store = std::make_unique<HistoryStore>(file);
        _settings = std::make_shared<MemorySettingsStore>();
        _banners = std::make_unique<BannerQueue>();
        _session = std::make_unique<EstimateSession>();
        _state = std::make_unique<HistoryScreenState>();
        _state->setStore(_store.get());
        _state->setSettingsStore(_settings);
        _state->setClock(PriceTimeText([] { return now(); }, tehran()));
        _state->setBanners(_banners.get());
        _state->setSession(_session.get());
        QCOMPARE(_state->listState(), HistoryScreenState::ListState::Loading);
        settle([this] { _state->model()->fetchMore({}); });
    }

    // Runs a change and waits until the list has nothing more under way.
    template <typename F> void settle(F change) {
        QSignalSpy loaded(_state->model(), &HistoryListModel::pageLoaded);
        change();
        QTRY_VERIFY(!loaded.isEmpty() && !_state->model()->loading());
    }

    std::optional<QByteArray> storedDocument(qint64 number) {
        std::optional<QByteArray> document;
        bool answered = false;
        _store->estimate(this, number, [&](const HistoryResult<StoredEstimate> &result) {
            answered = true;
            if (result.ok())
                document = result.value->document;
        });
        [&] { QTRY_VERIFY(answered); }();
        return document;
    }

    void waitForTheStore() {
        bool answered = false;
        _store->page(this, {}, [&](const auto &) { answered = true; });
        QTRY_VERIFY(answered);
    }

private slots:
    void cleanup() {
        _state.reset();
        _store.reset();
    }

    void searchAndDays_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("choice"); // a range at one press, or none
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QList<qint64>>("numbers");
        QTest::addColumn<QString>("choiceShown");
        using L = QList<qint64>;
        QTest::newRow("everything")
            << QString() << QString() << QString() << QString() << L{6, 5, 4, 3, 2, 1} << u"all"_qs;
        QTest::newRow("a surname")
            << u"رضایی"_qs << QString() << QString() << QString() << L{4, 1} << u"all"_qs;
        QTest::newRow("part of a phone")
            << u"0935"_qs << QString() << QString() << QString() << L{2} << u"all"_qs;
        QTest::newRow("a description")
            << u"گوشواره"_qs << QString() << QString() << QString() << L{4, 2} << u"all"_qs;
        QTest::newRow("today") << QString() << u"today"_qs << QString() << QString() << L{6}
                               << u"today"_qs;
        QTest::newRow("this week, from Saturday")
            << QString() << u"week"_qs << QString() << QString() << L{6, 5} << u"week"_qs;
        QTest::newRow("this month")
            << QString() << u"month"_qs << QString() << QString() << L{6, 5, 4} << u"month"_qs;
        QTest::newRow("this year, from Nowruz")
            << QString() << u"year"_qs << QString() << QString() << L{6, 5, 4, 3, 2} << u"year"_qs;
        QTest::newRow("the last day of 1404, Persian digits")
            << QString() << QString() << u"۱۴۰۴/۱۲/۲۹"_qs << u"۱۴۰۴/۱۲/۲۹"_qs << L{1} << QString();
        QTest::newRow("a search within this month")
            << u"رضایی"_qs << u"month"_qs << QString() << QString() << L{4} << u"month"_qs;
        QTest::newRow("typed as this week's days")
            << QString() << QString() << u"1405/10/6"_qs << u"1405/10/12"_qs << L{5} << QString();
        QTest::newRow("typed as today") << QString() << QString() << u"1405-10-13"_qs
                                        << u"1405/10/13"_qs << L{6} << u"today"_qs;
    }

    void searchAndDays() {
        QFETCH(QString, search);
        QFETCH(QString, choice);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QList<qint64>, numbers);
        QFETCH(QString, choiceShown);
        makeState();
        QCOMPARE(numbersIn(*_state->model()), (QList<qint64>{6, 5, 4, 3, 2, 1}));
        if (!search.isEmpty())
            settle([&] { _state->setSearchText(search); });
        if (!choice.isEmpty())
            settle([&] { _state->chooseRange(choice); });
        if (!from.isEmpty())
            settle([&] {
                _state->setFromDate(from);
                _state->setToDate(to);
            });
        QCOMPARE(numbersIn(*_state->model()), numbers);
        QCOMPARE(_state->rangeChoice(), choiceShown);
        QCOMPARE(_state->listState(), HistoryScreenState::ListState::Rows);
        QVERIFY(_state->fromDateProblem().isEmpty());

        // "All" lifts the dates, keeps the search.
        if (_state->fromDate().isEmpty() && _state->toDate().isEmpty())
            _state->chooseRange(u"all"_qs);
        else
            settle([&] { _state->chooseRange(u"all"_qs); });
        QCOMPARE(_state->fromDate(), QString());
        QCOMPARE(_state->toDate(), QString());
        QCOMPARE(_state->searchText(), search);
    }

    void aTypedDateThatIsNoDaySaysSoAndKeepsTheList() {
        makeState();
        settle([this] { _state->chooseRange(u"month"_qs); });
        QCOMPARE(_state->fromDate(), u"۱۴۰۵/۱۰/۰۱"_qs);
        QCOMPARE(_state->toDate(), u"۱۴۰۵/۱۰/۳۰"_qs);
        _state->setToDate(u"1404/12/30"_qs); // 1404 has no 30 Esfand
        QVERIFY(!_state->toDateProblem().isEmpty());
        QVERIFY(_state->fromDateProblem().isEmpty());
        QCOMPARE(_state->rangeChoice(), QString());
        QCOMPARE(numbersIn(*_state->model()), (QList<qint64>{6, 5, 4}));
    }

    void whyTheListIsEmpty_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<HistoryScreenState::ListState>("state");
        QTest::newRow("no estimates yet")
            << u"empty"_qs << HistoryScreenState::ListState::NoEstimates;
        QTest::newRow("a search nothing matches")
            << u"search"_qs << HistoryScreenState::ListState::NoMatches;
        QTest::newRow("days without estimates")
            << u"days"_qs << HistoryScreenState::ListState::NoMatches;
        QTest::newRow("a newer Tavlo's history")
            << u"future"_qs << HistoryScreenState::ListState::Unavailable;
    }

    void whyTheListIsEmpty() {
        QFETCH(QString, what);
        QFETCH(HistoryScreenState::ListState, state);
        if (what == u"future"_qs) {
            const QString file = newFile();
            QCOMPARE(HistoryFixture::sqliteExec(file, u"PRAGMA application_id = 1417037929;"
                                                      " PRAGMA user_version = 999;"
                                                      " CREATE TABLE later (x);"_qs),
                     QString());
            makeStateOn(file);
        } else {
            makeState(what == u"empty"_qs ? QList<Kept>{} : fixture());
        }
        if (what == u"search"_qs)
            settle([this] { _state->setSearchText(u"زخمی"_qs); });
        if (what == u"days"_qs)
            settle([this] {
                _state->setFromDate(u"1405/02/01"_qs);
                _state->setToDate(u"1405/02/31"_qs);
            });
        QCOMPARE(_state->model()->rowCount(), 0);
        QCOMPARE(_state->listState(), state);
        QVERIFY(!_state->emptyTitle().isEmpty());
        QVERIFY(!_state->emptyText().isEmpty());
        if (what == u"future"_qs)
            QCOMPARE(_state->emptyText(), _store->report()->message);
        // None of these is a banner of the screen's own (the history's report is the window's).
        QCOMPARE(_banners->rowCount(), 0);
    }

    void pagesComeAsTheListScrolls() {
        _file = newFile();
        {
            HistoryDatabase database(_file);
            database.open();
            QVERIFY(database.saveAll(HistoryFixture::generated(250, now().addDays(-1))).ok());
        }
        makeStateOn(_file);
        HistoryListModel *model = _state->model();
        QCOMPARE(model->rowCount(), HistoryListModel::pageSize);
        settle([model] { model->fetchMore({}); });
        settle([model] { model->fetchMore({}); });
        QCOMPARE(model->rowCount(), 250);
        QVERIFY(!model->canFetchMore({}));
        QCOMPARE(model->numberAt(249), 1);
    }

    // Deleted with an undo in its banner; undone, it is back; left alone until the banner is
    // gone, it is removed for good.
    void deletionUndoAndPurge() {
        makeState();
        _banners->setTimings(300ms, 0ms);
        _state->remove(1); // number 5
        QCOMPARE(numbersIn(*_state->model()), (QList<qint64>{6, 4, 3, 2, 1}));
        QCOMPARE(bannerTexts(*_banners), QStringList{u"برآورد شماره ۵ حذف شد"_qs});
        const QVariantList actions =
            _banners->data(_banners->index(0), BannerQueue::ActionsRole).toList();
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.first().toMap().value(u"text"_qs).toString(), u"بازگردانی"_qs);
        const int serial = _banners->data(_banners->index(0), BannerQueue::SerialRole).toInt();
        _banners->answer(serial, actions.first().toMap().value(u"reply"_qs).toString());
        QCOMPARE(numbersIn(*_state->model()), (QList<qint64>{6, 5, 4, 3, 2, 1}));
        QCOMPARE(_banners->rowCount(), 0);
        settle([this] { _state->model()->refresh(); });
        QCOMPARE(numbersIn(*_state->model()), (QList<qint64>{6, 5, 4, 3, 2, 1}));

        // A second deletion makes the first final at once and takes its banner away.
        _state->remove(0); // 6
        _state->remove(0); // 5
        QCOMPARE(bannerTexts(*_banners), QStringList{u"برآورد شماره ۵ حذف شد"_qs});
        waitForTheStore();
        QCOMPARE(HistoryFixture::sqliteInteger(_file, u"SELECT count(*) FROM estimates WHERE "
                                                      "number = 6"_qs),
                 0);
        // The banner's time runs out: number 5 goes for good, its document too.
        QTRY_COMPARE(_banners->rowCount(), 0);
        waitForTheStore();
        QCOMPARE(HistoryFixture::sqliteInteger(_file, u"SELECT count(*) FROM estimates WHERE "
                                                      "number = 5"_qs),
                 0);
        QCOMPARE(HistoryFixture::sqliteInteger(
                     _file, u"SELECT count(*) FROM estimate_documents WHERE number = 5"_qs),
                 0);
        QCOMPARE(numbersIn(*_state->model()), (QList<qint64>{4, 3, 2, 1}));

        // Undo from the keyboard.
        _state->remove(0);
        _state->undoRemove();
        QCOMPARE(numbersIn(*_state->model()), (QList<qint64>{4, 3, 2, 1}));
        QCOMPARE(_banners->rowCount(), 0);
    }

    // The screen goes while an undo is on offer: the deletion becomes final and the banner,
    // which could no longer undo anything, goes too.
    void leavingTheScreenMakesADeletionFinal() {
        makeState();
        _state->remove(0);
        QCOMPARE(_banners->rowCount(), 1);
        _state.reset();
        QCOMPARE(_banners->rowCount(), 0);
        waitForTheStore();
        QCOMPARE(HistoryFixture::sqliteInteger(_file, u"SELECT count(*) FROM estimates WHERE "
                                                      "number = 6"_qs),
                 0);
    }

    void aCopyComesFirstWithANumberOfItsOwn() {
        makeState();
        QSignalSpy rowRequested(_state.get(), &HistoryScreenState::rowRequested);
        _state->duplicate(3); // number 3
        QTRY_COMPARE(rowRequested.size(), 1);
        QCOMPARE(rowRequested.first().first().toInt(), 0);
        QCOMPARE(numbersIn(*_state->model()).first(), 7);
        QCOMPARE(bannerTexts(*_banners), QStringList{u"رونوشت با شماره ۷ ساخته شد"_qs});
        QCOMPARE(storedDocument(7), storedDocument(3));

        // The copy, opened, carries its own number and time, not the original's.
        QSignalSpy opened(_state.get(), &HistoryScreenState::openedChanged);
        _state->open(0);
        QTRY_VERIFY(_state->hasOpened());
        QCOMPARE(_state->openedNumber(), 7);
        QCOMPARE(_state->openedTitle(), u"برآورد شماره ۷"_qs);
        QVERIFY(_state->opened()->createdAt() != estimateFor(fixture().at(2)).createdAt());
        QVERIFY(_state->opened()->createdAt().secsTo(QDateTime::currentDateTimeUtc()) < 60);
    }

    // Opened, an estimate shows the page it printed, with the history's number; its outputs
    // hand out that page without keeping it again.
    void anOpenedEstimateIsThePageAsKept() {
        makeState();
        _state->open(4); // number 2, مریم احمدی, 1405/01/01 09:00
        QTRY_VERIFY(_state->hasOpened());
        Estimate expected = estimateFor(fixture().at(1));
        expected.setNumber(2);
        QCOMPARE(*_state->opened(), expected);
        PrintOptions options;
        options.zone = tehran();
        const PrintedEstimate printed = PrintedEstimate::of(expected, options);
        const QVariantMap page = _state->openedPage();
        QCOMPARE(page.value(u"shopName"_qs).toString(), u"طلای نمونه"_qs);
        QStringList details;
        for (const QVariant &row : page.value(u"details"_qs).toList())
            details.append(row.toMap().value(u"label"_qs).toString() + u": "_qs +
                           row.toMap().value(u"value"_qs).toString());
        QStringList printedDetails;
        for (const PrintedRow &row : printed.details)
            printedDetails.append(row.text());
        QCOMPARE(details, printedDetails);
        QVERIFY(details.join(u' ').contains(u"۲"_qs));
        QVERIFY(details.join(u' ').contains(u"۱۴۰۵/۰۱/۰۱"_qs));
        const QVariantList lines = page.value(u"lines"_qs).toList();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first().toMap().value(u"heading"_qs).toString(),
                 printed.lines.first().heading());
        QCOMPARE(page.value(u"due"_qs).toMap().value(u"value"_qs).toString(), printed.due.value);
        QCOMPARE(page.value(u"amountInWords"_qs).toString(), printed.amountInWords);
        QVERIFY(_state->output()->isKept());
        QCOMPARE(_state->output()->estimate(), expected);

        // Another search makes the list anew: the estimate opened from it closes.
        settle([this] { _state->setSearchText(u"کاوه"_qs); });
        QVERIFY(!_state->hasOpened());
    }

    void aDocumentThatCannotBeReadIsSaidAndNotOpened() {
        makeState();
        QCOMPARE(HistoryFixture::sqliteExec(
                     _file, u"UPDATE estimate_documents SET document = '{\"formatVersion\":99}'"
                            " WHERE number = 6"_qs),
                 QString());
        _state->open(0);
        QTRY_COMPARE(_banners->rowCount(), 1);
        QVERIFY(!_state->hasOpened());
        QCOMPARE(_banners->data(_banners->index(0), BannerQueue::KindRole).toInt(),
                 int(BannerQueue::Kind::Error));
    }

    // Re-priced, a kept estimate's lines come back as the estimate being made, at today's
    // price, without a number; the kept one stays exactly as it was.
    void repricingMakesANewEstimateAtTodaysPrice_data() {
        QTest::addColumn<bool>("sessionHasLines");
        QTest::addColumn<bool>("replace");
        QTest::newRow("into an empty estimate") << false << true;
        QTest::newRow("over lines, after a yes") << true << true;
        QTest::newRow("over lines, no") << true << false;
    }

    void repricingMakesANewEstimateAtTodaysPrice() {
        QFETCH(bool, sessionHasLines);
        QFETCH(bool, replace);
        makeState();
        const GoldPrice today = GoldPrice::market(12'000'000, now().addSecs(-120));
        _session->setMarketPrice(today);
        if (sessionHasLines)
            QCOMPARE(_session->addNewPiece(newPieceOf(1, 9'000'000, 10, 5, 9)),
                     Estimate::Edit::Done);
        const Estimate before = _session->estimate();
        const std::optional<QByteArray> document = storedDocument(2);
        QSignalSpy screen(_state.get(), &HistoryScreenState::screenRequested);
        QSignalSpy question(_state.get(), &HistoryScreenState::repriceQuestionRequested);

        _state->reprice(4); // number 2
        if (sessionHasLines) {
            QTRY_COMPARE(question.size(), 1);
            QCOMPARE(_state->repriceQuestion(),
                     u"برآورد جاری ۱ قلم دارد. به جای آن، برآورد شماره ۲ با قیمت امروز گذاشته "
                     "شود؟"_qs);
            QCOMPARE(_session->estimate(), before);
            _state->answerReprice(replace);
        } else {
            QTRY_COMPARE(screen.size(), 1);
        }
        if (!replace) {
            QCOMPARE(_session->estimate(), before);
            QCOMPARE(screen.size(), 0);
            return;
        }
        QCOMPARE(screen.size(), 1);
        QCOMPARE(screen.first().first().toInt(), 3); // the estimate screen
        const Estimate kept = estimateFor(fixture().at(1));
        const Estimate &made = _session->estimate();
        QVERIFY(!made.number());
        QCOMPARE(made.customer(), kept.customer());
        QCOMPARE(made.lines().size(), kept.lines().size());
        for (qsizetype i = 0; i < made.lines().size(); ++i) {
            std::visit(
                [&](const auto &line) {
                    using Line = std::decay_t<decltype(line)>;
                    const Line &old = std::get<Line>(kept.lines()[i]);
                    auto inputs = old.inputs;
                    inputs.price = today;
                    QCOMPARE(line, Line::from(inputs));
                    QCOMPARE(line.inputs.purity, old.inputs.purity);
                },
                made.lines()[i]);
        }
        QVERIFY(made.totals().due() > kept.totals().due());
        QVERIFY(bannerTexts(*_banners).contains(
            u"برآورد شماره ۲ با قیمت امروز در برآورد جاری گذاشته شد"_qs));
        QCOMPARE(storedDocument(2), document);
        QCOMPARE(numbersIn(*_state->model()), (QList<qint64>{6, 5, 4, 3, 2, 1}));
    }

    void withoutTodaysPriceNothingIsRepriced() {
        makeState();
        QSignalSpy screen(_state.get(), &HistoryScreenState::screenRequested);
        _state->reprice(0);
        QCOMPARE(_banners->rowCount(), 1);
        QCOMPARE(_banners->data(_banners->index(0), BannerQueue::KindRole).toInt(),
                 int(BannerQueue::Kind::Error));
        QTest::qWait(50);
        QVERIFY(_session->isEmpty());
        QCOMPARE(screen.size(), 0);
    }

    // CSV of the days shown and a backup, written where the save dialog says; each banner
    // offers to open what it saved.
    void csvAndBackupThroughTheSaveDialog_data() {
        QTest::addColumn<bool>("backup");
        QTest::newRow("CSV of this month") << false;
        QTest::newRow("backup") << true;
    }

    void csvAndBackupThroughTheSaveDialog() {
        QFETCH(bool, backup);
        makeState();
        settle([this] { _state->chooseRange(u"month"_qs); });
        QSignalSpy asked(_state.get(), &HistoryScreenState::saveDialogRequested);
        if (backup)
            _state->requestBackup();
        else
            _state->requestCsv();
        QVERIFY(_state->busy());
        QTRY_COMPARE(asked.size(), 1);
        QVERIFY(!_state->busy());
        auto *save = asked.first().first().value<SaveFileState *>();
        QCOMPARE(save->name(), backup ? u"پشتیبان تاریخچه تاولو ۱۴۰۵-۱۰-۱۳.sqlite"_qs
                                      : u"تاریخچه برآوردها ۱۴۰۵-۱۰-۰۱ تا ۱۴۰۵-۱۰-۳۰.csv"_qs);
        QTemporaryDir target;
        save->openFolder(target.path());
        save->save();
        QTRY_VERIFY(save->finished());
        QCOMPARE(bannerTexts(*_banners).size(), 1);
        const QString written = target.filePath(save->name());
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (!backup) {
            HistoryDatabase database(_file);
            database.open();
            QCOMPARE(
                file.readAll(),
                *database.csv(local(2026, 12, 22, 0, 0), local(2027, 1, 21, 0, 0), tehran()).value);
            return;
        }
        file.close();
        HistoryDatabase copy(written);
        QCOMPARE(copy.open().kind, HistoryReport::Kind::Opened);
        QCOMPARE(copy.page({}).value->size(), 6);
    }

    // A restore asks first, then replaces the list; a file that is no Tavlo history, or a
    // newer Tavlo's, is refused in words and nothing changes.
    void restoreAsksAndRefusesWhatIsNotAHistory_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("refusal"); // empty: restored
        QTest::newRow("a backup of two estimates") << u"backup"_qs << QString();
        QTest::newRow("a text file")
            << u"text"_qs << u"این پرونده خوانا نیست؛ چیزی جایگزین نشد."_qs;
        QTest::newRow("another program's database")
            << u"foreign"_qs
            << u"این پرونده پشتیبان تاریخچه\u200Cی تاولو نیست؛ چیزی جایگزین نشد."_qs;
        QTest::newRow("a newer Tavlo's history")
            << u"future"_qs
            << u"این پشتیبان را نسخه\u200Cای تازه\u200Cتر از تاولو ساخته است؛ چیزی جایگزین نشد."_qs;
    }

    void restoreAsksAndRefusesWhatIsNotAHistory() {
        QFETCH(QString, file);
        QFETCH(QString, refusal);
        const QString candidate = _dir.filePath(file + u".sqlite"_qs);
        QFile::remove(candidate);
        if (file == u"backup"_qs) {
            HistoryDatabase database(candidate);
            database.open();
            for (const Kept &k : fixture().mid(0, 2))
                QVERIFY(database.save(toSave(estimateFor(k))).ok());
        } else if (file == u"text"_qs) {
            QFile text(candidate);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write(QByteArray(4096, 'x'));
        } else {
            QCOMPARE(
                HistoryFixture::sqliteExec(
                    candidate, file == u"future"_qs
                                   ? u"PRAGMA application_id = 1417037929;"
                                     " PRAGMA user_version = 999; CREATE TABLE later (x);"_qs
                                   : u"CREATE TABLE notes (x); INSERT INTO notes VALUES (1);"_qs),
                QString());
        }
        makeState();
        QSignalSpy openAsked(_state.get(), &HistoryScreenState::openDialogRequested);
        QSignalSpy question(_state.get(), &HistoryScreenState::restoreQuestionRequested);
        QSignalSpy refused(_state.get(), &HistoryScreenState::refusalRequested);
        _state->requestRestore();
        QCOMPARE(openAsked.size(), 1);
        auto *open = openAsked.first().first().value<OpenFileState *>();
        emit open->chosen(candidate);
        QCOMPARE(question.size(), 1);
        QVERIFY(_state->restoreQuestion().contains(file + u".sqlite"_qs));
        // No first: nothing happens.
        _state->answerRestore(false);
        QTest::qWait(50);
        QCOMPARE(numbersIn(*_state->model()), (QList<qint64>{6, 5, 4, 3, 2, 1}));

        emit open->chosen(candidate);
        QSignalSpy loaded(_state->model(), &HistoryListModel::pageLoaded);
        _state->answerRestore(true);
        QVERIFY(_state->busy());
        if (refusal.isEmpty()) {
            QTRY_VERIFY(!loaded.isEmpty() && !_state->model()->loading());
            QCOMPARE(numbersIn(*_state->model()), (QList<qint64>{2, 1}));
            QCOMPARE(refused.size(), 0);
            QCOMPARE(bannerTexts(*_banners), QStringList{u"تاریخچه از پشتیبان بازگردانده شد"_qs});
            return;
        }
        QTRY_COMPARE(refused.size(), 1);
        QVERIFY(!_state->busy());
        QCOMPARE(_state->refusal(), refusal);
        HistoryDatabase database(_file);
        database.open();
        QCOMPARE(database.page({}).value->size(), 6);
    }
};

QTEST_GUILESS_MAIN(TestHistoryScreenState)
#include "tst_history_screen_state.moc"
