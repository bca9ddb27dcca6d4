#include "history/history_store.h"
#include "history_fixture.h"
#include "platform/first_frame.h"
#include "views/banner_queue.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// The history seen from the UI thread: opened late, answered on the UI thread and only to
// receivers that still exist, told once what went wrong, closed only after what was asked.
class TestHistoryStore : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;

private slots:
    void theFileIsOpenedAtTheFirstRequest() {
        const QString file = _dir.filePath(u"late/history.sqlite"_qs);
        HistoryStore store(file);
        QTest::qWait(50);
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(!store.report());

        bool answered = false;
        store.page(this, {}, [&](const HistoryResult<QList<HistoryRow>> &result) {
            QCOMPARE(QThread::currentThread(), thread());
            QVERIFY(result.ok());
            answered = true;
        });
        QTRY_VERIFY(answered);
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(store.report()->kind, HistoryReport::Kind::Created);
    }

    // In the app nothing of the history runs before the first frame is on screen; what was
    // asked for earlier then runs in order, even when its store is gone by then.
    void requestsWaitForTheFirstFrame() {
        const QString file = _dir.filePath(u"first-frame.sqlite"_qs);
        FirstFrame::expect();
        auto store = std::make_unique<HistoryStore>(file);
        std::optional<qint64> saved;
        store->save(this, {HistoryFixture::document(u"early"_qs), {}, {}},
                    [&](const auto &result) { saved = result.value->number; });
        QTest::qWait(100);
        QVERIFY(!saved);
        QVERIFY(!QFileInfo::exists(file));
        FirstFrame::shown();
        QTRY_VERIFY(saved.has_value());
        QCOMPARE(*saved, 1);

        FirstFrame::expect();
        store = std::make_unique<HistoryStore>(file);
        store->save(this, {HistoryFixture::document(u"closing"_qs), {}, {}}, {});
        store.reset();
        FirstFrame::shown();
        HistoryDatabase database(file);
        database.open();
        QCOMPARE(database.page({}).value->size(), 2);
    }

    // The app's own history says what went wrong in the window's top banners, once.
    void theSharedHistoryReportsInTheTopBanners() {
        const QString file = _dir.filePath(u"shared-future.sqlite"_qs);
        QCOMPARE(HistoryFixture::sqliteExec(file, u"PRAGMA application_id = 1417037929;"
                                                  " PRAGMA user_version = 999;"
                                                  " CREATE TABLE later (x);"_qs),
                 QString());
        TopBanners banners;
        HistoryStore::setSharedPath(file);
        QCOMPARE(HistoryStore::shared()->path(), QFileInfo(file).absoluteFilePath());
        int answers = 0;
        for (int i = 0; i < 2; ++i)
            HistoryStore::shared()->page(this, {}, [&](const auto &) { ++answers; });
        QTRY_COMPARE(answers, 2);
        QCOMPARE(banners.rowCount(), 1);
        QCOMPARE(banners.data(banners.index(0), BannerQueue::TextRole).toString(),
                 HistoryStore::shared()->report()->message);
        QCOMPARE(banners.data(banners.index(0), BannerQueue::KindRole).toInt(),
                 int(BannerQueue::Kind::Error));
        // The newer Tavlo's file is left as it was.
        QCOMPARE(HistoryFixture::sqliteInteger(file, u"PRAGMA user_version"_qs), 999);
        HistoryStore::setSharedPath(_dir.filePath(u"shared-other.sqlite"_qs));
    }

    void answersGoOnlyToReceiversThatStillExist() {
        HistoryStore store(_dir.filePath(u"receivers.sqlite"_qs));
        auto gone = std::make_unique<QObject>();
        bool goneAnswered = false;
        store.save(gone.get(), {HistoryFixture::document(u"a"_qs), {}, {}},
                   [&](const auto &) { goneAnswered = true; });
        gone.reset();
        std::optional<qint64> saved;
        store.save(
            this, {HistoryFixture::document(u"b"_qs), {}, {}},
            [&](const HistoryResult<SavedEstimate> &result) { saved = result.value->number; });
        QTRY_VERIFY(saved.has_value());
        QCOMPARE(*saved, 2);
        QVERIFY(!goneAnswered);

        // The work itself was done: the first estimate is stored.
        std::optional<QByteArray> document;
        store.estimate(this, 1, [&](const HistoryResult<StoredEstimate> &result) {
            document = result.value->document;
        });
        QTRY_VERIFY(document.has_value());
        QCOMPARE(*document, HistoryFixture::document(u"a"_qs));
    }

    // A damaged file is reported once, however many requests meet the history afterwards.
    void whatWentWrongIsReportedOnce() {
        const QString file = _dir.filePath(u"damaged.sqlite"_qs);
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();

        HistoryStore store(file);
        QSignalSpy reported(&store, &HistoryStore::reported);
        int answers = 0;
        for (int i = 0; i < 3; ++i)
            store.page(this, {}, [&](const auto &) { ++answers; });
        QTRY_COMPARE(answers, 3);
        QCOMPARE(reported.size(), 1);
        const auto report = reported.first().first().value<HistoryReport>();
        QCOMPARE(report.kind, HistoryReport::Kind::MovedAside);
        QVERIFY(!report.message.isEmpty());
        QCOMPARE(store.report()->kind, HistoryReport::Kind::MovedAside);
    }

    // Saves asked for before the store goes are finished, not dropped.
    void savesAskedForAreFinishedBeforeTheStoreGoes() {
        const QString file = _dir.filePath(u"closing.sqlite"_qs);
        {
            HistoryStore store(file);
            for (int i = 0; i < 20; ++i)
                store.save(this, {HistoryFixture::document(QString::number(i)), {}, {}}, {});
        }
        HistoryDatabase database(file);
        database.open();
        QCOMPARE(database.page({}).value->size(), 20);
    }

    void theLastPriceComesBack() {
        HistoryStore store(_dir.filePath(u"price.sqlite"_qs));
        const QDateTime received = QDateTime::currentDateTimeUtc();
        store.recordPrice(45'000'000, received, std::nullopt);
        std::optional<LastPrice> last;
        store.lastPrice(this, [&](const auto &result) { last = result.value.value(); });
        QTRY_VERIFY(last.has_value());
        QCOMPARE(last->rial, 45'000'000.0);
        QCOMPARE(last->firstReceivedAt, received);
        QVERIFY(last->mayBeOffered(received.addSecs(60)));
    }
};

QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_history_store.moc"
