// The line that says how old the market price is, with a given clock and time zone.
#include "estimate/price_time_text.h"

#include <QTest>

namespace {
const QTimeZone tehran("Asia/Tehran");
const QString staleSuffix = QStringLiteral(" (بیش از یک ساعت پیش)");

QDateTime at(const QTimeZone &zone, int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), zone);
}
} // namespace

class TestPriceTimeText : public QObject {
    Q_OBJECT
private slots:
    void line_data();
    void line();
    void datedLine_data();
    void datedLine();
    void nextChange_data();
    void nextChange();
    void midnightSkippedByDaylightSaving();
    void injectedClock();
};

void TestPriceTimeText::line_data() {
    QTest::addColumn<QDateTime>("updatedAt");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QTimeZone>("zone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stale");

    const QTimeZone utc = QTimeZone::utc();
    // 2026-12-15 is 1405/09/24 in the Jalali calendar.
    QTest::newRow("today") << at(tehran, 2026, 12, 15, 14, 32) << at(tehran, 2026, 12, 15, 15, 0)
                           << tehran
                           << QStringLiteral("به‌روزرسانی قیمت: ساعت ۱۴:۳۲")
                           << false;
    QTest::newRow("another day, stale")
        << at(tehran, 2026, 12, 14, 14, 32) << at(tehran, 2026, 12, 15, 10, 0) << tehran
        << QStringLiteral(
               "به‌روزرسانی قیمت: ۱۴۰۵/۰۹/۲۳ ساعت ۱۴:۳۲") +
               staleSuffix
        << true;
    QTest::newRow("zero-padded date and time")
        << at(tehran, 2026, 4, 1, 9, 5) << at(tehran, 2026, 12, 15, 10, 0) << tehran
        << QStringLiteral(
               "به‌روزرسانی قیمت: ۱۴۰۵/۰۱/۱۲ ساعت ۰۹:۰۵") +
               staleSuffix
        << true;
    QTest::newRow("given in UTC, shown in the zone")
        << at(utc, 2026, 12, 15, 11, 2) << at(tehran, 2026, 12, 15, 15, 0) << tehran
        << QStringLiteral("به‌روزرسانی قیمت: ساعت ۱۴:۳۲") << false;

    // 23:59 and 00:00 in Tehran are 20:29 and 20:30 of one UTC day.
    const QDateTime lastMinute = at(tehran, 2026, 12, 14, 23, 59);
    const QDateTime midnight = at(tehran, 2026, 12, 15, 0, 0);
    QTest::newRow("23:59 seen at 00:00 is another day")
        << lastMinute << midnight << tehran
        << QStringLiteral("به‌روزرسانی قیمت: ۱۴۰۵/۰۹/۲۳ ساعت ۲۳:۵۹")
        << false;
    QTest::newRow("23:59 seen at 23:59:59 is today")
        << lastMinute << midnight.addMSecs(-1) << tehran
        << QStringLiteral("به‌روزرسانی قیمت: ساعت ۲۳:۵۹") << false;
    QTest::newRow("the same moments in UTC are one day")
        << lastMinute << midnight << utc
        << QStringLiteral("به‌روزرسانی قیمت: ساعت ۲۰:۲۹") << false;

    const QDateTime set = at(tehran, 2026, 12, 15, 13, 32);
    QTest::newRow("exactly 60 minutes is not stale")
        << set << set.addSecs(3600) << tehran
        << QStringLiteral("به‌روزرسانی قیمت: ساعت ۱۳:۳۲") << false;
    QTest::newRow("60 minutes and a second is stale")
        << set << set.addSecs(3601) << tehran
        << QStringLiteral("به‌روزرسانی قیمت: ساعت ۱۳:۳۲") + staleSuffix
        << true;
    QTest::newRow("ahead of this clock")
        << set << set.addSecs(-300) << tehran
        << QStringLiteral("به‌روزرسانی قیمت: ساعت ۱۳:۳۲") << false;
    QTest::newRow("no time") << QDateTime() << set << tehran << QString() << false;
}

void TestPriceTimeText::line() {
    QFETCH(QDateTime, updatedAt);
    QFETCH(QDateTime, now);
    QFETCH(QTimeZone, zone);
    QFETCH(QString, text);
    QFETCH(bool, stale);
    const PriceTimeText::Line line = PriceTimeText::lineAt(updatedAt, now, zone);
    QCOMPARE(line.text, text);
    QCOMPARE(line.stale, stale);
}

// A page or a copy is read on another day: its line always names the date.
void TestPriceTimeText::datedLine_data() {
    QTest::addColumn<QDateTime>("updatedAt");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("text");

    const QDateTime set = at(tehran, 2026, 12, 15, 14, 32);
    QTest::newRow("today, fresh")
        << set << set.addSecs(3600)
        << QStringLiteral(
               "به‌روزرسانی قیمت: ۱۴۰۵/۰۹/۲۴ ساعت ۱۴:۳۲");
    QTest::newRow("today, stale")
        << set << set.addSecs(3601)
        << QStringLiteral(
               "به‌روزرسانی قیمت: ۱۴۰۵/۰۹/۲۴ ساعت ۱۴:۳۲") +
               staleSuffix;
    QTest::newRow("given in UTC, shown in the zone")
        << at(QTimeZone::utc(), 2026, 12, 14, 20, 29) << set
        << QStringLiteral(
               "به‌روزرسانی قیمت: ۱۴۰۵/۰۹/۲۳ ساعت ۲۳:۵۹") +
               staleSuffix;
    QTest::newRow("no time") << QDateTime() << set << QString();
}

void TestPriceTimeText::datedLine() {
    QFETCH(QDateTime, updatedAt);
    QFETCH(QDateTime, now);
    QFETCH(QString, text);
    QCOMPARE(PriceTimeText::datedLineAt(updatedAt, now, tehran), text);
    const PriceTimeText clock([now] { return now; }, tehran);
    QCOMPARE(clock.datedLine(updatedAt), text);
}

// The next redraw: when the line turns stale or the day turns, on a whole minute.
void TestPriceTimeText::nextChange_data() {
    QTest::addColumn<QDateTime>("updatedAt");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("next"); // invalid: never

    QTest::newRow("turns stale, at the minute after")
        << at(tehran, 2026, 12, 15, 14, 32, 17) << at(tehran, 2026, 12, 15, 15, 0, 30)
        << at(tehran, 2026, 12, 15, 15, 33);
    QTest::newRow("set on a whole minute: stale just after it, shown at the next")
        << at(tehran, 2026, 12, 15, 14, 32) << at(tehran, 2026, 12, 15, 14, 40)
        << at(tehran, 2026, 12, 15, 15, 33);
    QTest::newRow("already stale today: midnight")
        << at(tehran, 2026, 12, 15, 10, 0) << at(tehran, 2026, 12, 15, 15, 0)
        << at(tehran, 2026, 12, 16, 0, 0);
    QTest::newRow("midnight before turning stale")
        << at(tehran, 2026, 12, 15, 23, 30) << at(tehran, 2026, 12, 15, 23, 45)
        << at(tehran, 2026, 12, 16, 0, 0);
    QTest::newRow("fresh from yesterday: only turning stale")
        << at(tehran, 2026, 12, 14, 23, 50) << at(tehran, 2026, 12, 15, 0, 5)
        << at(tehran, 2026, 12, 15, 0, 51);
    QTest::newRow("stale from yesterday: never")
        << at(tehran, 2026, 12, 14, 14, 32) << at(tehran, 2026, 12, 15, 10, 0) << QDateTime();
    QTest::newRow("no time: never")
        << QDateTime() << at(tehran, 2026, 12, 15, 10, 0) << QDateTime();
}

void TestPriceTimeText::nextChange() {
    QFETCH(QDateTime, updatedAt);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, next);
    const auto got = PriceTimeText::nextChangeAt(updatedAt, now, tehran);
    QCOMPARE(got.has_value(), next.isValid());
    if (!next.isValid())
        return;
    QCOMPARE(*got, next);
    QVERIFY(PriceTimeText::lineAt(updatedAt, *got, tehran) !=
            PriceTimeText::lineAt(updatedAt, now, tehran));
}

// Where the clocks jump from 24:00 to 01:00, the day turns at 01:00.
void TestPriceTimeText::midnightSkippedByDaylightSaving() {
    const QTimeZone santiago("America/Santiago"); // summer time from 2026-09-06
    QVERIFY(santiago.isValid());
    const QDateTime set = at(santiago, 2026, 9, 5, 22, 0);
    const QDateTime now = at(santiago, 2026, 9, 5, 23, 30);
    const auto next = PriceTimeText::nextChangeAt(set, now, santiago);
    QVERIFY(next);
    QCOMPARE(*next, QDateTime(QDate(2026, 9, 6), QTime(4, 0), Qt::UTC));
    QCOMPARE(next->toTimeZone(santiago).time(), QTime(1, 0));
}

// The object form reads its own clock each time it is asked.
void TestPriceTimeText::injectedClock() {
    QDateTime now = at(tehran, 2026, 12, 15, 15, 0, 30);
    const PriceTimeText text([&now] { return now; }, tehran);
    QCOMPARE(text.now(), now);
    QCOMPARE(text.now().timeZone(), tehran);
    const QDateTime set = at(tehran, 2026, 12, 15, 14, 32, 17);
    QVERIFY(!text.line(set).stale);
    QCOMPARE(text.msecsToNextChange(set), qint64((32 * 60 + 30) * 1000));
    now = at(tehran, 2026, 12, 15, 15, 33);
    QVERIFY(text.line(set).stale);
    QCOMPARE(text.nextChange(set), std::optional(at(tehran, 2026, 12, 16, 0, 0)));
    now = at(tehran, 2026, 12, 16, 0, 0);
    QCOMPARE(text.msecsToNextChange(set), qint64(-1));
}

QTEST_GUILESS_MAIN(TestPriceTimeText)
#include "tst_price_time_text.moc"
