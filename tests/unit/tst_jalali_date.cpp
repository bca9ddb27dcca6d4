#include "history/jalali_date.h"

#include <QTest>

namespace {
QTimeZone tehran() {
    return QTimeZone(3 * 3600 + 30 * 60);
}
} // namespace

// The history's date filter: typed Jalali dates and the ranges it offers at one press, at the
// edges of months and years. Expected days are Gregorian, worked out independently: 1403 and
// 1399 are leap years (30 Esfand), 1402 and 1404 are not.
class TestJalaliDate : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("day");
        QTest::newRow("Persian digits") << u"۱۴۰۵/۱۰/۱۳"_qs << QDate(2027, 1, 3);
        QTest::newRow("Arabic-Indic digits") << u"١٤٠٣/٠١/٠١"_qs << QDate(2024, 3, 20);
        QTest::newRow("Latin, short parts, dashes") << u"1403-1-1"_qs << QDate(2024, 3, 20);
        QTest::newRow("dots and spaces") << u" 1403 . 07 . 01 "_qs << QDate(2024, 9, 22);
        QTest::newRow("last day of a 31-day month") << u"1403/06/31"_qs << QDate(2024, 9, 21);
        QTest::newRow("no 31st in the seventh month") << u"1403/07/31"_qs << QDate();
        QTest::newRow("30 Esfand of leap 1403") << u"1403/12/30"_qs << QDate(2025, 3, 20);
        QTest::newRow("the next day is Nowruz") << u"1404/01/01"_qs << QDate(2025, 3, 21);
        QTest::newRow("30 Esfand of leap 1399") << u"۱۳۹۹/۱۲/۳۰"_qs << QDate(2021, 3, 20);
        QTest::newRow("no 30 Esfand in 1404") << u"1404/12/30"_qs << QDate();
        QTest::newRow("29 Esfand 1404") << u"1404/12/29"_qs << QDate(2026, 3, 20);
        QTest::newRow("no 30 Esfand in 1402") << u"1402/12/30"_qs << QDate();
        QTest::newRow("no 13th month") << u"1403/13/01"_qs << QDate();
        QTest::newRow("no month 0") << u"1403/0/1"_qs << QDate();
        QTest::newRow("no day 0") << u"1403/01/00"_qs << QDate();
        QTest::newRow("still being typed") << u"1403/01"_qs << QDate();
        QTest::newRow("a part too many") << u"1403/01/01/01"_qs << QDate();
        QTest::newRow("five-digit year") << u"14030/01/01"_qs << QDate();
        QTest::newRow("words") << u"فردا"_qs << QDate();
        QTest::newRow("empty") << QString() << QDate();
    }

    void parse() {
        QFETCH(QString, typed);
        QFETCH(QDate, day);
        QCOMPARE(JalaliDate::parse(typed).value_or(QDate()), day);
    }

    // What a field shows reads back as the same day, every day of eight years.
    void textReadsBack() {
        QCOMPARE(JalaliDate::text(QDate(2027, 1, 3)), u"۱۴۰۵/۱۰/۱۳"_qs);
        QCOMPARE(JalaliDate::text(QDate(2024, 3, 20)), u"۱۴۰۳/۰۱/۰۱"_qs);
        for (QDate day(2020, 1, 1); day < QDate(2028, 1, 1); day = day.addDays(1))
            QCOMPARE(JalaliDate::parse(JalaliDate::text(day)).value_or(QDate()), day);
    }

    void ranges_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // Weeks run from Saturday to Friday.
        QTest::newRow("week ending on Nowruz 1404 (a Friday)")
            << u"week"_qs << QDate(2025, 3, 21) << QDate(2025, 3, 15) << QDate(2025, 3, 21);
        QTest::newRow("week from its Saturday")
            << u"week"_qs << QDate(2025, 3, 22) << QDate(2025, 3, 22) << QDate(2025, 3, 28);
        QTest::newRow("week across the Gregorian new year")
            << u"week"_qs << QDate(2027, 1, 3) << QDate(2027, 1, 2) << QDate(2027, 1, 8);
        QTest::newRow("Esfand of leap 1403")
            << u"month"_qs << QDate(2025, 3, 5) << QDate(2025, 2, 19) << QDate(2025, 3, 20);
        QTest::newRow("Esfand of 1404, from its last day")
            << u"month"_qs << QDate(2026, 3, 20) << QDate(2026, 2, 20) << QDate(2026, 3, 20);
        QTest::newRow("Shahrivar, 31 days")
            << u"month"_qs << QDate(2024, 9, 21) << QDate(2024, 8, 22) << QDate(2024, 9, 21);
        QTest::newRow("Mehr, 30 days, from its first day")
            << u"month"_qs << QDate(2024, 9, 22) << QDate(2024, 9, 22) << QDate(2024, 10, 21);
        QTest::newRow("leap year 1403, from its last day")
            << u"year"_qs << QDate(2025, 3, 20) << QDate(2024, 3, 20) << QDate(2025, 3, 20);
        QTest::newRow("year 1404, from Nowruz")
            << u"year"_qs << QDate(2025, 3, 21) << QDate(2025, 3, 21) << QDate(2026, 3, 20);
    }

    void ranges() {
        QFETCH(QString, kind);
        QFETCH(QDate, day);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const JalaliDate::Days days = kind == u"week"_qs    ? JalaliDate::week(day)
                                      : kind == u"month"_qs ? JalaliDate::month(day)
                                                            : JalaliDate::year(day);
        QCOMPARE(days.first, first);
        QCOMPARE(days.last, last);
    }

    // A range of local days holds its last day to the end and nothing of the next.
    void aRangeHoldsItsLastDayWhole() {
        const QDate last(2025, 3, 20);
        const QDateTime end = JalaliDate::endOf(last, tehran());
        QCOMPARE(end, QDateTime(QDate(2025, 3, 21), QTime(0, 0), tehran()));
        QVERIFY(QDateTime(last, QTime(23, 59, 59, 999), tehran()) < end);
        QCOMPARE(JalaliDate::startOf(last, tehran()), QDateTime(last, QTime(0, 0), tehran()));
        // 20:29 UTC is 23:59 in Tehran: still the last day.
        QVERIFY(QDateTime(last, QTime(20, 29), Qt::UTC) < end);
        QVERIFY(!(QDateTime(last, QTime(20, 30), Qt::UTC) < end));
    }
};

QTEST_APPLESS_MAIN(TestJalaliDate)
#include "tst_jalali_date.moc"
