#include "service_store.h"
#include "test_database.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <sys/stat.h>

namespace {

// "client endpoint window" to the number of requests.
QMap<QString, int> countsByKey(const QList<RequestCount> &counts) {
    QMap<QString, int> byKey;
    for (const RequestCount &count : counts)
        byKey.insert(u"%1 %2 %3"_qs.arg(count.client, count.endpoint).arg(count.windowStart),
                     count.requests);
    return byKey;
}

} // namespace

// The store on SQLite, or on PostgreSQL when TAVLO_TEST_PG is set.
class TestServiceStore : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> _database;

    std::unique_ptr<ServiceStore> openStore() {
        QString error;
        auto store = ServiceStore::open(_database->settings(), &error);
        if (!store)
            qWarning("%s", qPrintable(error));
        return store;
    }

private slots:
    void init() {
        _database = std::make_unique<TestDatabase>();
        QVERIFY2(_database->error().isEmpty(), qPrintable(_database->error()));
    }

    void cleanup() { _database.reset(); }

    void schemaIsCreatedOnceAndKept() {
        {
            auto store = openStore();
            QVERIFY(store);
            QCOMPARE(store->storedSchemaVersion(), ServiceStore::schemaVersion);
            QVERIFY(store->setPrice(5, QDateTime::currentDateTimeUtc()));
        }
        // A second start, and a second instance open at the same time, migrate nothing again.
        auto first = openStore();
        auto second = openStore();
        QVERIFY(first && second);
        QCOMPARE(second->storedSchemaVersion(), ServiceStore::schemaVersion);
        const auto price = second->latestPrice();
        QVERIFY(price && price->has_value());
        QCOMPARE((*price)->rial, 5);
    }

    void newerSchemaIsRefused() {
        {
            auto store = openStore();
            QVERIFY(store);
            QVERIFY(store->setPrice(1, QDateTime::currentDateTimeUtc()));
        }
        {
            // Written by a later version of the service, through a connection of its own.
            QSqlDatabase db = QSqlDatabase::addDatabase(
                TestDatabase::onPostgres() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
                QStringLiteral("later"));
            if (TestDatabase::onPostgres())
                db.setConnectOptions(_database->settings().location);
            else
                db.setDatabaseName(_database->settings().location);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("INSERT INTO schema_version VALUES (99)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("later"));
        QString error;
        QVERIFY(!ServiceStore::open(_database->settings(), &error));
        QVERIFY2(error.contains(u"99"), qPrintable(error));
    }

    void latestPriceWins() {
        auto store = openStore();
        QVERIFY(store);
        const auto none = store->latestPrice();
        QVERIFY(none.has_value());
        QVERIFY(!none->has_value());

        const QDateTime earlier =
            QDateTime::fromString(u"2024-03-01T08:00:00.250Z"_qs, Qt::ISODateWithMs);
        QVERIFY(store->setPrice(41'000'000, earlier));
        QVERIFY(store->setPrice(42'500'000, earlier.addSecs(60)));
        const auto latest = store->latestPrice();
        QVERIFY(latest && latest->has_value());
        QCOMPARE((*latest)->rial, 42'500'000);
        QCOMPARE((*latest)->setAt, earlier.addSecs(60));
        QCOMPARE((*latest)->setAt.timeSpec(), Qt::UTC);
    }

    void messagesKeepTextAndTime() {
        auto store = openStore();
        QVERIFY(store);
        const QList<ContactMessage> sent{
            {u"علی رضایی"_qs, u"ali@example.com"_qs,
             u"سلام\nقیمت امروز؟ '; DROP TABLE contact_messages; --"_qs},
            {u" padded "_qs, u"x"_qs, QString::fromUtf8("\xF0\x9F\x98\x80\t\"quoted\"")},
        };
        const QDateTime received =
            QDateTime::fromString(u"2024-03-01T08:00:00.125Z"_qs, Qt::ISODateWithMs);
        for (const ContactMessage &message : sent)
            QVERIFY(store->addMessage(message, received));

        const auto stored = openStore()->messages();
        QVERIFY(stored.has_value());
        QCOMPARE(stored->size(), sent.size());
        for (qsizetype i = 0; i < sent.size(); ++i) {
            QCOMPARE(stored->at(i).content, sent[i]);
            QCOMPARE(stored->at(i).receivedAt, received);
        }
        QVERIFY(stored->at(0).id < stored->at(1).id);
    }

    void requestCountsArePerClientEndpointAndWindow() {
        auto first = openStore();
        auto second = openStore();
        QVERIFY(first && second);
        // Adds one request of each given kind and returns every count from window 0 on.
        const auto add = [](ServiceStore &store, const QList<RequestCount> &requests) {
            QList<RequestCount> totals;
            if (!store.shareRequestCounts(requests, 0, &totals))
                qWarning("%s", qPrintable(store.lastError()));
            return countsByKey(totals);
        };
        const auto one = [](const QString &client, const QString &endpoint, qint64 window) {
            return RequestCount{client, endpoint, window, 1};
        };
        QCOMPARE(
            add(*first, {one(u"10.0.0.1"_qs, u"price"_qs, 600)}).value(u"10.0.0.1 price 600"_qs),
            1);
        // Another instance on the same database continues the same count.
        const QMap<QString, int> totals =
            add(*second,
                {one(u"10.0.0.1"_qs, u"price"_qs, 600), one(u"10.0.0.1"_qs, u"contact"_qs, 600),
                 one(u"10.0.0.2"_qs, u"price"_qs, 600), one(u"10.0.0.1"_qs, u"price"_qs, 660)});
        QCOMPARE(totals.value(u"10.0.0.1 price 600"_qs), 2);
        QCOMPARE(totals.value(u"10.0.0.1 contact 600"_qs), 1);
        QCOMPARE(totals.value(u"10.0.0.2 price 600"_qs), 1);
        QCOMPARE(totals.value(u"10.0.0.1 price 660"_qs), 1);

        QVERIFY(first->forgetRequestsBefore(660));
        const QMap<QString, int> afterForgetting = add(
            *first, {one(u"10.0.0.1"_qs, u"price"_qs, 600), one(u"10.0.0.1"_qs, u"price"_qs, 660)});
        QCOMPARE(afterForgetting.value(u"10.0.0.1 price 600"_qs), 1);
        QCOMPARE(afterForgetting.value(u"10.0.0.1 price 660"_qs), 2);

        // Only the windows asked for are read back.
        QList<RequestCount> recent;
        QVERIFY(first->shareRequestCounts({}, 660, &recent));
        QCOMPARE(countsByKey(recent), (QMap<QString, int>{{u"10.0.0.1 price 660"_qs, 2}}));
    }

    void reconnectsAfterTheServerDroppedTheConnection() {
        if (!TestDatabase::onPostgres())
            QSKIP("an SQLite file has no server connection to lose");
        auto store = openStore();
        QVERIFY(store);
        QVERIFY(store->setPrice(7, QDateTime::currentDateTimeUtc()));
        const QString error = _database->dropConnections();
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // The request that finds the connection gone fails; the next ones work again.
        store->latestPrice();
        const auto price = store->latestPrice();
        QVERIFY2(price && price->has_value(), qPrintable(store->lastError()));
        QCOMPARE((*price)->rial, 7);
    }

    // The database and the files SQLite keeps beside it are the owner's alone, whatever the
    // umask, for a new file and for one that was left readable by others.
    void sqliteFilesAreTheOwnersOnly() {
        if (TestDatabase::onPostgres())
            QSKIP("file modes are SQLite's");
        const QByteArray path = QFile::encodeName(_database->settings().location);
        const auto modes = [&path] {
            QList<mode_t> found;
            for (const char *suffix : {"", "-wal", "-shm"}) {
                struct stat status {};
                found.append(stat((path + suffix).constData(), &status) == 0 ? status.st_mode & 0777
                                                                             : mode_t(0));
            }
            return found;
        };
        const QList<mode_t> ownersOnly{0600, 0600, 0600};
        const mode_t previous = umask(0);
        {
            auto first = openStore();
            auto second = openStore(); // the files exist by now
            QVERIFY(first && second);
            QVERIFY(first->setPrice(1, QDateTime::currentDateTimeUtc()));
            QCOMPARE(modes(), ownersOnly);
        }
        QVERIFY(chmod(path.constData(), 0644) == 0);
        {
            auto store = openStore();
            QVERIFY(store && store->setPrice(2, QDateTime::currentDateTimeUtc()));
            QCOMPARE(modes(), ownersOnly);
        }
        umask(previous);
    }
};

QTEST_GUILESS_MAIN(TestServiceStore)
#include "tst_service_store.moc"
