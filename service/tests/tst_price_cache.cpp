#include "price_cache.h"
#include "test_database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

Q_DECLARE_METATYPE(PriceCache::State)

// The price as the endpoint serves it: taken at once when written through the service's own
// store, followed in the database when written elsewhere, refused once too old. On SQLite or
// on PostgreSQL (TAVLO_TEST_PG).
class TestPriceCache : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> _database;
    std::unique_ptr<ServiceStore> _store;

    std::unique_ptr<ServiceStore> openStore() const {
        QString error;
        auto store = ServiceStore::open(_database->settings(), &error);
        if (!store)
            qWarning("%s", qPrintable(error));
        return store;
    }

    // Runs one statement through a connection of the test's own, as an operator would.
    bool execute(const QString &statement) const {
        const QString name = QStringLiteral("operator");
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(
                TestDatabase::onPostgres() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
                name);
            if (TestDatabase::onPostgres())
                db.setConnectOptions(_database->settings().location);
            else
                db.setDatabaseName(_database->settings().location);
            if (db.open()) {
                QSqlQuery query(db);
                ok = query.exec(statement);
                if (!ok)
                    qWarning("%s", qPrintable(query.lastError().text()));
            } else {
                qWarning("%s", qPrintable(db.lastError().text()));
            }
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
    }

private slots:
    void init() {
        _database = std::make_unique<TestDatabase>();
        QVERIFY2(_database->error().isEmpty(), qPrintable(_database->error()));
        _store = openStore();
        QVERIFY(_store);
    }

    void cleanup() {
        _store.reset();
        _database.reset();
    }

    void priceWrittenHereIsServedAtOnce() {
        PriceCache cache(*_store, 3600);
        QCOMPARE(cache.lookup().state, PriceCache::State::NoneSet);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QVERIFY(_store->setPrice(41'000'000, now.addSecs(-20)));
        QVERIFY(_store->setPrice(45'000'000, now.addSecs(-10)));
        const PriceCache::Lookup lookup = cache.lookup();
        QCOMPARE(lookup.state, PriceCache::State::Current);
        QCOMPARE(lookup.price.rial, 45'000'000);
        QCOMPARE(lookup.price.setAt, now.addSecs(-10));
    }

    void priceWrittenElsewhereIsFollowed() {
        QVERIFY(_store->setPrice(41'000'000, QDateTime::currentDateTimeUtc()));
        PriceCache cache(*_store, 3600);
        QCOMPARE(cache.lookup().price.rial, 41'000'000);
        // Another process sets the price: the operator's set-price, or another instance.
        QVERIFY(openStore()->setPrice(46'000'000, QDateTime::currentDateTimeUtc()));
        QTRY_COMPARE_WITH_TIMEOUT(cache.lookup().price.rial, 46'000'000,
                                  PriceCache::refreshIntervalMs * 5);
        QCOMPARE(cache.lookup().state, PriceCache::State::Current);
    }

    void ageLimit_data() {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<PriceCache::State>("state");
        QTest::newRow("just set") << 0 << PriceCache::State::Current;
        QTest::newRow("as old as allowed") << 3600 << PriceCache::State::Current;
        QTest::newRow("a second older") << 3601 << PriceCache::State::OutOfDate;
        QTest::newRow("days old") << 3 * 24 * 3600 << PriceCache::State::OutOfDate;
    }

    void ageLimit() {
        QFETCH(int, ageSeconds);
        QFETCH(PriceCache::State, state);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QVERIFY(_store->setPrice(45'000'000, now.addSecs(-ageSeconds)));
        PriceCache cache(*_store, 3600, [now] { return now; });
        QCOMPARE(cache.lookup().state, state);
    }

    void unreadableDatabaseIsNoPrice() {
        QVERIFY(_store->setPrice(45'000'000, QDateTime::currentDateTimeUtc()));
        QVERIFY(execute(u"ALTER TABLE gold_prices RENAME TO gold_prices_away"_qs));
        PriceCache cache(*_store, 3600);
        QCOMPARE(cache.lookup().state, PriceCache::State::Unknown);
        // Followed again once the database can be read.
        QVERIFY(execute(u"ALTER TABLE gold_prices_away RENAME TO gold_prices"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(cache.lookup().state, PriceCache::State::Current,
                                  PriceCache::refreshIntervalMs * 5);
        QCOMPARE(cache.lookup().price.rial, 45'000'000);
    }
};

QTEST_GUILESS_MAIN(TestPriceCache)
#include "tst_price_cache.moc"
