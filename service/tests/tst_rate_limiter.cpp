#include "rate_limiter.h"

#include <QTest>

// Rates as a client sees them: per client and endpoint, with no double allowance where two
// fixed windows meet, and counts of other instances taken into account.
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
};

QTEST_GUILESS_MAIN(TestRateLimiter)
#include "tst_rate_limiter.moc"
