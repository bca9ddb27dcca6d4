#include "exact_double.h"
#include "utils/persian_helper.h"

#include <QLocale>
#include <QTest>
#include <optional>

class TestPersianHelper : public QObject {
    Q_OBJECT

private slots:
    void toPersianChangesOnlyLatinDigits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every Latin digit") << u"0123456789"_qs << u"۰۱۲۳۴۵۶۷۸۹"_qs;
        QTest::newRow("point and comma stay Latin") << u"1,234.5"_qs << u"۱,۲۳۴.۵"_qs;
        QTest::newRow("Persian digits stay") << u"۷۵۰"_qs << u"۷۵۰"_qs;
        QTest::newRow("Arabic-Indic digits stay") << u"\u0661\u0662"_qs << u"\u0661\u0662"_qs;
        QTest::newRow("no digits: unchanged") << u"ریال - abc"_qs << u"ریال - abc"_qs;
        QTest::newRow("sentence with mixed digit sets")
            << u"-12 گرم ۳ \u0664 5"_qs << u"-۱۲ گرم ۳ \u0664 ۵"_qs;
        QTest::newRow("empty") << QString() << QString();
    }

    void toPersianChangesOnlyLatinDigits() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(PersianHelper::toPersian(text), expected);
    }

    void groupedNumberTextRoundsAndGroups_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half rounds up") << 2.5 << u"۳"_qs;
        QTest::newRow("negative half rounds away from zero") << -2.5 << u"-۳"_qs;
        QTest::newRow("0.5 rounds to one") << 0.5 << u"۱"_qs;
        QTest::newRow("just below a half rounds down") << 0.49 << u"۰"_qs;
        QTest::newRow("small negative rounds to plain zero") << -0.49 << u"۰"_qs;
        QTest::newRow("negative zero") << -0.0 << u"۰"_qs;
        QTest::newRow("zero") << 0.0 << u"۰"_qs;
        QTest::newRow("no separator below one thousand") << 12.0 << u"۱۲"_qs;
        QTest::newRow("999 stays ungrouped") << 999.0 << u"۹۹۹"_qs;
        QTest::newRow("rounding up crosses into a group") << 999.5 << u"۱,۰۰۰"_qs;
        QTest::newRow("one thousand") << 1000.0 << u"۱,۰۰۰"_qs;
        QTest::newRow("million with a half") << 1234567.5 << u"۱,۲۳۴,۵۶۸"_qs;
        QTest::newRow("negative grouped") << -1234.0 << u"-۱,۲۳۴"_qs;
        QTest::newRow("negative just over a group") << -1000.4 << u"-۱,۰۰۰"_qs;
        QTest::newRow("10^15") << 1e15 << u"۱,۰۰۰,۰۰۰,۰۰۰,۰۰۰,۰۰۰"_qs;
        QTest::newRow("10^15 plus a half") << 1000000000000000.5 << u"۱,۰۰۰,۰۰۰,۰۰۰,۰۰۰,۰۰۱"_qs;
        QTest::newRow("2^53 plus 2, every digit exact")
            << 9007199254740994.0 << u"۹,۰۰۷,۱۹۹,۲۵۴,۷۴۰,۹۹۴"_qs;
        QTest::newRow("largest double below 2^63")
            << 9223372036854774784.0 << u"۹,۲۲۳,۳۷۲,۰۳۶,۸۵۴,۷۷۴,۷۸۴"_qs;
        QTest::newRow("-2^63") << -9223372036854775808.0 << u"-۹,۲۲۳,۳۷۲,۰۳۶,۸۵۴,۷۷۵,۸۰۸"_qs;
        QTest::newRow("2^63 past the signed range")
            << 9223372036854775808.0 << u"۹,۲۲۳,۳۷۲,۰۳۶,۸۵۴,۷۷۵,۸۰۸"_qs;
    }

    void groupedNumberTextRoundsAndGroups() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(PersianHelper::groupedNumberText(value), expected);
    }

    // The app runs in fa_IR, whose own grouping would use Persian signs; shown numbers keep
    // the Latin comma whatever the default locale is.
    void groupingIgnoresTheAppLocale() {
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        const QString text = PersianHelper::groupedNumberText(-1234567.0);
        QLocale::setDefault(previous);
        QCOMPARE(text, u"-۱,۲۳۴,۵۶۷"_qs);
    }

    void lenientParse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("expected");
        const auto none = std::optional<double>();
        QTest::newRow("grouped Persian with fraction") << u"۱,۲۳۴.۵"_qs << std::optional(1234.5);
        QTest::newRow("unit word dropped") << u"۱۲ گرم"_qs << std::optional(12.0);
        QTest::newRow("minus sign dropped: never negative") << u"-۵"_qs << std::optional(5.0);
        QTest::newRow("Latin and Persian digits mixed") << u"1۲3"_qs << std::optional(123.0);
        QTest::newRow("leading point") << u".۵"_qs << std::optional(0.5);
        QTest::newRow("trailing point") << u"12."_qs << std::optional(12.0);
        QTest::newRow("leading zeros") << u"007"_qs << std::optional(7.0);
        QTest::newRow("Arabic-Indic digits dropped") << u"\u0661\u0662"_qs << none;
        QTest::newRow("Arabic-Indic among Persian dropped")
            << u"۱\u0662۳"_qs << std::optional(13.0);
        QTest::newRow("Arabic decimal separator is not a point")
            << u"۱\u066B۵"_qs << std::optional(15.0);
        QTest::newRow("empty") << QString() << none;
        QTest::newRow("white space only") << u"  "_qs << none;
        QTest::newRow("lone point") << u"."_qs << none;
        QTest::newRow("two points") << u"۱.۲.۳"_qs << none;
        QTest::newRow("letters only") << u"abc"_qs << none;
        QTest::newRow("exponent letter dropped, digits joined") << u"1e5"_qs << std::optional(15.0);
        QTest::newRow("too long for a double: no number") << QString(400, u'9') << none;
        QTest::newRow("beyond 2^53 reads the nearest double")
            << u"9007199254740993"_qs << std::optional(9007199254740992.0);
    }

    void lenientParse() {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, expected);
        const std::optional<double> parsed = PersianHelper::lenientParse(text);
        QCOMPARE(parsed.has_value(), expected.has_value());
        if (expected)
            COMPARE_EXACT(*parsed, *expected);
        COMPARE_EXACT(PersianHelper::parseSafe(text), expected.value_or(0.0));
    }
};

QTEST_GUILESS_MAIN(TestPersianHelper)
#include "tst_persian_helper.moc"
