#include "rate_limiter.h"
#include "test_database.h"

#include <QTest>

#include <atomic>

namespace {

// A clock the test moves, read by the sharing's thread.
struct TestClock {
    std::atomic<qint64> now;
    UtcClock clock() {
        return [this] { return QDateTime::fromSecsSinceEpoch(now, Qt::UTC); };
    }
};

// Every count in the database, "client endpoint window" to the number of requests.
QMap<QString, int> storedCounts(const TestDatabase &database) {
    QString error;
    const auto store = ServiceStore::open(database.settings(), &error);
    QList<RequestCount> totals;
    if (!store || !store->shareRequestCounts({}, 0, &totals))
        qWarning("%s", qPrintable(store ? store->lastError() : error));
    QMap<QString, int> byKey;
    for (const RequestCount &count : totals)
        byKey.insert(u"%1 %2 %3"_qs.arg(count.client, count.endpoint).arg(count.windowStart),
                     count.requests);
    return byKey;
}

} // namespace

// Rates as a client sees them: per client and endpoint, with no double allowance where two
// fixed windows meet, and counts of other instances taken into account, shared through the
// database on SQLite or on PostgreSQL (TAVLO_TEST_PG).
class TestRateLimiter : public QObject {
    Q_OBJECT

private slots:
    void slidingWindow_data() {
        QTest::addColumn<qint64>("burstAt"); // when 10 requests came, seconds since the epoch
        QTest::addColumn<qint64>("nextAt");  // when the next one comes
        QTest::addColumn<bool>("allowed");
        QTest::newRow("same window") << qint64(10) << qint64(20) << false;
        QTest::newRow("just after the window's end") << qint64(59) << qint64(60) << false;
        QTest::newRow("half a window later") << qint64(59) << qint64(90) << true;
        QTest::newRow("two windows later") << qint64(30) << qint64(150) << true;
    }

    void slidingWindow() {
        QFETCH(qint64, burstAt);
        QFETCH(qint64, nextAt);
        QFETCH(bool, allowed);
        RateLimiter rates(60);
        for (int i = 0; i < 10; ++i)
            QVERIFY(rates.admit(u"10.0.0.1"_qs, u"price"_qs, 10, burstAt).allowed);
        const RateLimiter::Verdict verdict = rates.admit(u"10.0.0.1"_qs, u"price"_qs, 10, nextAt);
        QCOMPARE(verdict.allowed, allowed);
        if (!allowed)
            QVERIFY(verdict.retryAfterSeconds >= 1 && verdict.retryAfterSeconds <= 60);
        // Another client and another endpoint are counted apart.
        QVERIFY(rates.admit(u"10.0.0.2"_qs, u"price"_qs, 10, nextAt).allowed);
        QVERIFY(rates.admit(u"10.0.0.1"_qs, u"contact"_qs, 10, nextAt).allowed);
    }

    void countsOfOtherInstancesAreTakenIn() {
        RateLimiter here(60);
        RateLimiter there(60);
        QVERIFY(here.admit(u"10.0.0.1"_qs, u"price"_qs, 3, 100).allowed);
        for (int i = 0; i < 2; ++i)
            QVERIFY(there.admit(u"10.0.0.1"_qs, u"price"_qs, 3, 100).allowed);
        // What a shared database would hold after both handed their counts over.
        QList<RequestCount> total;
        for (RateLimiter *rates : {&here, &there}) {
            for (const RequestCount &count : rates->takeUnsent()) {
                if (total.isEmpty())
                    total.append(count);
                else
                    total.first().requests += count.requests;
            }
        }
        QCOMPARE(total.size(), 1);
        QCOMPARE(total.first().requests, 3);
        QVERIFY(here.takeUnsent().isEmpty());
        here.learnTotals(total);
        QVERIFY(!here.admit(u"10.0.0.1"_qs, u"price"_qs, 3, 101).allowed);
    }

    void instancesShareCountsThroughTheDatabase() {
        const TestDatabase database;
        QVERIFY2(database.error().isEmpty(), qPrintable(database.error()));
        TestClock time{100};
        RateLimiter here(60);
        RateLimiter there(60);
        RateCountSharing hereSharing(here, database.settings(), time.clock());
        RateCountSharing thereSharing(there, database.settings(), time.clock());
        QVERIFY(here.admit(u"10.0.0.1"_qs, u"price"_qs, 3, time.now).allowed);
        for (int i = 0; i < 2; ++i)
            QVERIFY(there.admit(u"10.0.0.1"_qs, u"price"_qs, 3, time.now).allowed);
        hereSharing.shareNow();
        thereSharing.shareNow();
        hereSharing.shareNow(); // learns what the other instance added
        QCOMPARE(storedCounts(database), (QMap<QString, int>{{u"10.0.0.1 price 60"_qs, 3}}));
        QVERIFY(!here.admit(u"10.0.0.1"_qs, u"price"_qs, 3, time.now).allowed);
        QVERIFY(here.admit(u"10.0.0.1"_qs, u"contact"_qs, 3, time.now).allowed);
    }

    void windowsThatAreOverAreForgotten() {
        const TestDatabase database;
        QVERIFY2(database.error().isEmpty(), qPrintable(database.error()));
        TestClock time{100};
        RateLimiter rates(60);
        RateCountSharing sharing(rates, database.settings(), time.clock());
        QVERIFY(rates.admit(u"10.0.0.1"_qs, u"price"_qs, 5, time.now).allowed);
        sharing.shareNow();
        QCOMPARE(storedCounts(database), (QMap<QString, int>{{u"10.0.0.1 price 60"_qs, 1}}));

        // The next window still weighs the previous one's count in.
        time.now = 130;
        QVERIFY(rates.admit(u"10.0.0.2"_qs, u"price"_qs, 5, time.now).allowed);
        sharing.shareNow();
        QCOMPARE(storedCounts(database),
                 (QMap<QString, int>{{u"10.0.0.1 price 60"_qs, 1}, {u"10.0.0.2 price 120"_qs, 1}}));
        time.now = 250;
        sharing.shareNow();
        QCOMPARE(storedCounts(database), (QMap<QString, int>()));
    }
};

QTEST_GUILESS_MAIN(TestRateLimiter)
#include "tst_rate_limiter.moc"
