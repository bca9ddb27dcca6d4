#include "history/history_database.h"
#include "history/history_schema.h"
#include "history/history_search.h"
#include "history_fixture.h"

#include <QTemporaryDir>
#include <QTest>

using Kind = HistoryReport::Kind;

namespace {

QList<qint64> numbersOf(const HistoryResult<QList<HistoryRow>> &page) {
    QList<qint64> numbers;
    if (page.value) {
        for (const HistoryRow &row : *page.value)
            numbers.append(row.number);
    }
    return numbers;
}

} // namespace

// The history on one connection: what is saved comes back as it was, numbers are never given
// twice, search and dates select the right estimates, deletion can be undone.
class TestHistoryDatabase : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    QDateTime _now = QDateTime(QDate(2024, 6, 1), QTime(10, 0), Qt::UTC);
    int _files = 0;
    std::unique_ptr<HistoryDatabase> _searched;

    std::unique_ptr<HistoryDatabase> openNew() {
        HistoryDatabase::Options options;
        options.clock = [this] { return _now; };
        auto database = std::make_unique<HistoryDatabase>(
            _dir.filePath(u"h%1/history.sqlite"_qs.arg(++_files)), options);
        const HistoryReport report = database->open();
        if (report.kind != Kind::Created)
            qWarning("open: %s", qPrintable(report.detail));
        return database;
    }

private slots:
    void cleanupTestCase() { _searched.reset(); }

    void aNewFileIsCreatedPrivatelyAndMarked() {
        const auto database = openNew();
        QCOMPARE(database->report().kind, Kind::Created);
        QVERIFY(database->report().message.isEmpty());
        const QFileInfo file(database->path());
        QCOMPARE(file.permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(file.absolutePath()).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(HistoryFixture::sqliteInteger(database->path(), u"PRAGMA application_id"_qs),
                 0x54764869);
        QCOMPARE(HistoryFixture::sqliteInteger(database->path(), u"PRAGMA user_version"_qs),
                 HistorySchema::version);
        QCOMPARE(HistoryFixture::sqliteInteger(
                     database->path(), u"SELECT journal_mode = 'wal' FROM pragma_journal_mode"_qs),
                 1);

        // Opened again, it has nothing to say.
        HistoryDatabase again(database->path());
        QCOMPARE(again.open().kind, Kind::Opened);
    }

    void aSavedEstimateComesBackAsItWas() {
        const auto database = openNew();
        const EstimateToSave estimate = HistoryFixture::estimates().at(1);
        const auto saved = database->save(estimate);
        QVERIFY2(saved.ok(), qPrintable(saved.detail));
        QCOMPARE(saved.value->number, 1);
        QCOMPARE(saved.value->createdAt, estimate.createdAt);

        const auto stored = database->estimate(1);
        QVERIFY(stored.ok());
        QCOMPARE(stored.value->document, estimate.document);
        QCOMPARE(stored.value->row.summary, estimate.summary);
        QCOMPARE(stored.value->row.createdAt, estimate.createdAt);
        QCOMPARE(stored.value->row.createdAt.timeSpec(), Qt::UTC);

        // Without a time of its own, an estimate is created now.
        const auto later = database->save({HistoryFixture::document(u"x"_qs), {}, {}});
        QVERIFY2(later.ok(), qPrintable(later.detail));
        QCOMPARE(later.value->createdAt, _now);

        const auto notUtf8 = database->save({QByteArray("{\"a\":\"\xff\"}"), {}, {}});
        QVERIFY(!notUtf8.ok());
        QCOMPARE(notUtf8.error, u"برآورد ذخیره نشد."_qs);
    }

    void severalAreSavedTogetherOrNotAtAll() {
        const auto database = openNew();
        QList<EstimateToSave> estimates = HistoryFixture::estimates();
        estimates[3].document = "{\"a\":\"\xff\"}";
        QVERIFY(!database->saveAll(estimates).ok());
        QCOMPARE(numbersOf(database->page({})), QList<qint64>{});
        estimates[3].document = "{}";
        const auto saved = database->saveAll(estimates);
        QVERIFY(saved.ok());
        QCOMPARE(saved.value->size(), 7);
        QCOMPARE(saved.value->constLast().number, 7);
        QCOMPARE(numbersOf(database->page({})).size(), 7);
    }

    // Numbers only grow: not after deleting the newest estimate, not after purging it.
    void numbersAreNeverGivenTwice() {
        const auto database = openNew();
        HistoryFixture::saveAll(*database);
        QVERIFY(database->setDeleted(7, true).ok());
        QVERIFY(database->purge(7).ok());
        QVERIFY(database->setDeleted(6, true).ok());
        QCOMPARE(database->save(HistoryFixture::estimates().at(0)).value->number, 8);
        QVERIFY(database->purgeDeletedBefore(_now.addSecs(1)).ok());
        QCOMPARE(database->save(HistoryFixture::estimates().at(0)).value->number, 9);
        QVERIFY(!database->estimate(6).ok());

        const auto duplicate = database->duplicate(3);
        QCOMPARE(duplicate.value->number, 10);
        QCOMPARE(duplicate.value->createdAt, _now);
        QCOMPARE(database->estimate(10).value->document, HistoryFixture::document(u"three"_qs));
        QCOMPARE(database->estimate(10).value->row.summary,
                 HistoryFixture::estimates().at(2).summary);
    }

    void pagesGoNewestFirstWithoutGapsOrRepeats() {
        const auto database = openNew();
        const QList<EstimateToSave> estimates = HistoryFixture::generated(250, _now);
        for (const EstimateToSave &estimate : estimates)
            QVERIFY(database->save(estimate).ok());
        QList<qint64> seen;
        HistoryQuery query;
        for (;;) {
            const auto page = database->page(query);
            QVERIFY(page.ok());
            seen += numbersOf(page);
            if (page.value->size() < query.limit)
                break;
            query.before = page.value->constLast().number;
        }
        QCOMPARE(seen.size(), 250);
        for (int i = 0; i < seen.size(); ++i)
            QCOMPARE(seen[i], 250 - i);
    }

    void search_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<qint64>>("numbers");
        QTest::newRow("part of two names") << u"رضا"_qs << QList<qint64>{2, 1};
        QTest::newRow("a name typed without its joiner") << u"محمدرضا"_qs << QList<qint64>{2};
        QTest::newRow("a name typed with a space for its joiner")
            << u"محمد رضا"_qs << QList<qint64>{2};
        QTest::newRow("Persian yeh finds an Arabic yeh") << u"احمدی"_qs << QList<qint64>{3};
        QTest::newRow("Arabic kaf finds a Persian kaf") << u"كريمي"_qs << QList<qint64>{2};
        QTest::newRow("phone in Persian digits") << u"۰۹۱۲ ۱۲۳"_qs << QList<qint64>{1};
        QTest::newRow("phone without its spaces") << u"09121234560"_qs << QList<qint64>{1};
        QTest::newRow("phone stored in Persian digits") << u"0919888"_qs << QList<qint64>{3};
        QTest::newRow("Latin name, any case") << u"SARA"_qs << QList<qint64>{4};
        QTest::newRow("a description") << u"گوشواره"_qs << QList<qint64>{2};
        QTest::newRow("number") << u"۷"_qs << QList<qint64>{7};
        QTest::newRow("two letters, scanned") << u"عل"_qs << QList<qint64>{1};
        QTest::newRow("every word must match") << u"علی انگشتر"_qs << QList<qint64>{1};
        QTest::newRow("one word missing") << u"علی دستبند"_qs << QList<qint64>{};
        QTest::newRow("short and long words") << u"ka سرویس"_qs << QList<qint64>{7};
        QTest::newRow("a LIKE wildcard is a plain character") << u"%"_qs << QList<qint64>{};
        QTest::newRow("an underscore too") << u"a_"_qs << QList<qint64>{};
        QTest::newRow("a quote inside a word") << u"ka\"veh"_qs << QList<qint64>{};
        QTest::newRow("FTS syntax is plain text") << u"NEAR(علی"_qs << QList<qint64>{};
        QTest::newRow("nothing typed lists everything")
            << u"  "_qs << QList<qint64>{7, 6, 5, 4, 3, 2, 1};
    }

    void search() {
        QFETCH(QString, typed);
        QFETCH(QList<qint64>, numbers);
        if (!_searched) {
            _searched = openNew();
            HistoryFixture::saveAll(*_searched);
            // A deleted estimate is found by nothing.
            _searched->save(HistoryFixture::estimates().at(0));
            _searched->setDeleted(8, true);
        }
        HistoryQuery query;
        query.search = typed;
        const auto page = _searched->page(query);
        QVERIFY2(page.ok(), qPrintable(page.detail));
        QCOMPARE(numbersOf(page), numbers);
    }

    void searchAndDatesTogether() {
        const auto database = openNew();
        HistoryFixture::saveAll(*database);
        const QTimeZone zone = HistoryFixture::tehran();
        HistoryQuery query;
        query.from = QDateTime(QDate(2024, 3, 20), QTime(0, 0), zone);
        query.to = QDateTime(QDate(2024, 4, 4), QTime(0, 0), zone);
        QCOMPARE(numbersOf(database->page(query)), (QList<qint64>{4, 3, 2}));
        query.search = u"رضا"_qs;
        QCOMPARE(numbersOf(database->page(query)), (QList<qint64>{2}));
        query.limit = 1;
        query.search.clear();
        query.before = 4;
        QCOMPARE(numbersOf(database->page(query)), (QList<qint64>{3}));
    }

    void deletionCanBeUndone() {
        const auto database = openNew();
        HistoryFixture::saveAll(*database);
        QVERIFY(database->setDeleted(3, true).ok());
        QVERIFY(!numbersOf(database->page({})).contains(3));
        QVERIFY(!database->estimate(3).ok());
        QVERIFY(!database->setDeleted(3, true).ok());
        QVERIFY(database->setDeleted(3, false).ok());
        QVERIFY(numbersOf(database->page({})).contains(3));
        QCOMPARE(database->estimate(3).value->document, HistoryFixture::document(u"three"_qs));

        // Purging touches only what was deleted.
        QVERIFY(database->purge(3).ok());
        QVERIFY(database->estimate(3).ok());
        database->setDeleted(3, true);
        QVERIFY(database->purge(3).ok());
        const auto undo = database->setDeleted(3, false);
        QVERIFY(!undo.ok());
        QCOMPARE(undo.error, u"این برآورد در تاریخچه نیست."_qs);
    }

    // What a closed app left deleted goes when the history is next opened, once the undo
    // banner can no longer be showing.
    void oldDeletionsAreRemovedOnOpening() {
        const auto database = openNew();
        HistoryFixture::saveAll(*database);
        database->setDeleted(1, true);
        _now = _now.addSecs(5 * 60);
        database->setDeleted(2, true);
        _now = _now.addSecs(6 * 60);
        HistoryDatabase::Options options;
        options.clock = [this] { return _now; };
        HistoryDatabase reopened(database->path(), options);
        QCOMPARE(reopened.open().kind, Kind::Opened);
        QVERIFY(reopened.setDeleted(2, false).ok());
        QVERIFY(!reopened.setDeleted(1, false).ok());
    }

    void lastPriceIsKept() {
        const auto database = openNew();
        QVERIFY(database->lastPrice().ok());
        QVERIFY(!database->lastPrice().value->has_value());
        const QDateTime set = QDateTime(QDate(2024, 6, 1), QTime(8, 0), Qt::UTC);
        QVERIFY(database->recordPrice(45'000'000, _now, set).ok());
        QVERIFY(database->recordPrice(45'000'000, _now.addSecs(30), set).ok());
        LastPrice last = **database->lastPrice().value;
        QCOMPARE(last.rial, 45'000'000.0);
        QCOMPARE(last.updatedAt, std::optional<QDateTime>(set));
        QCOMPARE(last.firstReceivedAt, _now);
        QCOMPARE(last.lastReceivedAt, _now.addSecs(30));

        // A new price, then one without a time from the service.
        QVERIFY(database->recordPrice(46'000'000, _now.addSecs(60), set.addSecs(3600)).ok());
        QVERIFY(database->recordPrice(46'500'000.5, _now.addSecs(90), std::nullopt).ok());
        HistoryDatabase reopened(database->path());
        reopened.open();
        last = **reopened.lastPrice().value;
        QCOMPARE(last.rial, 46'500'000.5);
        QCOMPARE(last.updatedAt, std::nullopt);
        QCOMPARE(last.firstReceivedAt, _now.addSecs(90));
        QCOMPARE(HistoryFixture::sqliteInteger(database->path(),
                                               u"SELECT count(*) FROM received_prices"_qs),
                 3);
        QVERIFY(!database->recordPrice(0, _now, std::nullopt).ok());
    }

    // The service serves a price up to its limit and refuses it after; the app offers it alike.
    void lastPriceIsOfferedOnlyWhileTheServiceWouldServeIt_data() {
        QTest::addColumn<bool>("withServiceTime");
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("offered");
        QTest::newRow("just set") << true << qint64(0) << true;
        QTest::newRow("an hour old") << true << qint64(3600) << true;
        QTest::newRow("exactly the limit") << true << qint64(86400) << true;
        QTest::newRow("a second past the limit") << true << qint64(86401) << false;
        QTest::newRow("set in the future (a clock off)") << true << qint64(-60) << true;
        QTest::newRow("no service time, first received long ago")
            << false << qint64(90000) << false;
        QTest::newRow("no service time, first received lately") << false << qint64(600) << true;
    }

    void lastPriceIsOfferedOnlyWhileTheServiceWouldServeIt() {
        QFETCH(bool, withServiceTime);
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, offered);
        const QDateTime setOrFirstSeen = _now.addSecs(-ageSeconds);
        LastPrice price;
        price.rial = 45'000'000;
        if (withServiceTime)
            price.updatedAt = setOrFirstSeen;
        // Arriving again lately does not make an old price new.
        price.firstReceivedAt = withServiceTime ? _now.addSecs(-10) : setOrFirstSeen;
        price.lastReceivedAt = _now.addSecs(-5);
        QCOMPARE(price.mayBeOffered(_now), offered);
    }
};

QTEST_GUILESS_MAIN(TestHistoryDatabase)
#include "tst_history_database.moc"
