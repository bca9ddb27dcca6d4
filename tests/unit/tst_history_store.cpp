#include "history/history_store.h"
#include "history_fixture.h"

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
