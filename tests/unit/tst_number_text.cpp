#include "estimate/number_text.h"

#include <QTest>
#include <optional>

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void moneyAndPriceText_data() {
        QTest::addColumn<double>("rial");
        QTest::addColumn<bool>("isToman");
        QTest::addColumn<QString>("expectedPrice");
        QTest::addColumn<QString>("expectedMoney");
        // The results panel of a 10,000,000 base price, 20 % wage, 7 % profit, 10 % tax, 2.5 g.
        QTest::newRow("wage per gram in Rial")
            << 2000000.0 << false << u"۲,۰۰۰,۰۰۰"_qs << u"۲,۰۰۰,۰۰۰ ریال"_qs;
        QTest::newRow("wage per gram in Toman")
            << 2000000.0 << true << u"۲۰۰,۰۰۰"_qs << u"۲۰۰,۰۰۰ تومان"_qs;
        QTest::newRow("tax per gram in Toman")
            << 284000.0 << true << u"۲۸,۴۰۰"_qs << u"۲۸,۴۰۰ تومان"_qs;
        QTest::newRow("total without tax in Rial")
            << 32100000.0 << false << u"۳۲,۱۰۰,۰۰۰"_qs << u"۳۲,۱۰۰,۰۰۰ ریال"_qs;
        QTest::newRow("total tax in Toman")
            << 710000.0 << true << u"۷۱,۰۰۰"_qs << u"۷۱,۰۰۰ تومان"_qs;
        QTest::newRow("total with tax in Toman")
            << 32810000.0 << true << u"۳,۲۸۱,۰۰۰"_qs << u"۳,۲۸۱,۰۰۰ تومان"_qs;
        QTest::newRow("Toman half rounds away from zero")
            << 710005.0 << true << u"۷۱,۰۰۱"_qs << u"۷۱,۰۰۱ تومان"_qs;
        QTest::newRow("Rial fraction rounds")
            << 30775780.000000004 << false << u"۳۰,۷۷۵,۷۸۰"_qs << u"۳۰,۷۷۵,۷۸۰ ریال"_qs;
        QTest::newRow("740 base price in Toman")
            << 10000000.0 / 750 * 740 << true << u"۹۸۶,۶۶۷"_qs << u"۹۸۶,۶۶۷ تومان"_qs;
        QTest::newRow("705 base price in Toman")
            << 10000000.0 / 750 * 705 << true << u"۹۴۰,۰۰۰"_qs << u"۹۴۰,۰۰۰ تومان"_qs;
        QTest::newRow("585 base price in Rial")
            << 10000000.0 / 750 * 585 << false << u"۷,۸۰۰,۰۰۰"_qs << u"۷,۸۰۰,۰۰۰ ریال"_qs;
        QTest::newRow("zero") << 0.0 << true << u"۰"_qs << u"۰ تومان"_qs;
    }

    void moneyAndPriceText() {
        QFETCH(double, rial);
        QFETCH(bool, isToman);
        QFETCH(QString, expectedPrice);
        QFETCH(QString, expectedMoney);
        QCOMPARE(priceText(rial, isToman), expectedPrice);
        QCOMPARE(moneyText(rial, isToman), expectedMoney);
    }

    void purityTexts_data() {
        QTest::addColumn<double>("purity");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<QString>("expectedDecimal");
        QTest::newRow("new gold") << 750.0 << u"۷۵۰"_qs << u"۷۵۰.۰"_qs;
        QTest::newRow("used gold") << 740.0 << u"۷۴۰"_qs << u"۷۴۰.۰"_qs;
        QTest::newRow("half thousandth") << 740.5 << u"۷۴۰.۵"_qs << u"۷۴۰.۵"_qs;
        QTest::newRow("shortest exact decimal, not rounded to a few places")
            << 0.1 + 0.2 << u"۰.۳۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۴"_qs << u"۰.۳۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۴"_qs;
        QTest::newRow("small fraction without exponent")
            << 0.0000001 << u"۰.۰۰۰۰۰۰۱"_qs << u"۰.۰۰۰۰۰۰۱"_qs;
        QTest::newRow("zero") << 0.0 << u"۰"_qs << u"۰.۰"_qs;
        QTest::newRow("large whole purity, no exponent")
            << 1e21 << u"۱۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰"_qs << u"۱۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰۰.۰"_qs;
    }

    void purityTexts() {
        QFETCH(double, purity);
        QFETCH(QString, expectedText);
        QFETCH(QString, expectedDecimal);
        QCOMPARE(purityText(purity), expectedText);
        QCOMPARE(purityDecimalText(purity), expectedDecimal);
    }

    void toEnStoresLatinDigitsAndOnePoint_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Persian digits") << u"۱۰"_qs << u"10"_qs;
        QTest::newRow("group separator dropped") << u"۱,۲۰۰"_qs << u"1200"_qs;
        QTest::newRow("decimal point kept") << u"۷.۵"_qs << u"7.5"_qs;
        QTest::newRow("only the first point kept") << u"۱.۲.۳"_qs << u"1.23"_qs;
        QTest::newRow("Latin and Persian mixed") << u"1۸"_qs << u"18"_qs;
        QTest::newRow("Arabic-Indic digits and signs dropped") << u"-\u0661۹ %"_qs << u"9"_qs;
        QTest::newRow("empty stays empty") << QString() << QString();
    }

    void toEnStoresLatinDigitsAndOnePoint() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(toEn(text), expected);
    }

    void convertAmountText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("factor");
        QTest::addColumn<std::optional<QString>>("expected");
        const auto kept = std::optional<QString>();
        QTest::newRow("to Toman rounds up the last digit")
            << u"۱۲,۳۴۵,۶۷۸"_qs << 0.1 << std::optional(u"۱,۲۳۴,۵۶۸"_qs);
        QTest::newRow("back to Rial: the round trip lost a digit")
            << u"۱,۲۳۴,۵۶۸"_qs << 10.0 << std::optional(u"۱۲,۳۴۵,۶۸۰"_qs);
        QTest::newRow("half a Toman rounds away from zero")
            << u"۲۵"_qs << 0.1 << std::optional(u"۳"_qs);
        QTest::newRow("fraction typed in Toman")
            << u"۱,۲۰۰.۵۶"_qs << 10.0 << std::optional(u"۱۲,۰۰۶"_qs);
        QTest::newRow("Latin digits read too")
            << u"150000"_qs << 10.0 << std::optional(u"۱,۵۰۰,۰۰۰"_qs);
        QTest::newRow("zero stays zero") << u"۰"_qs << 0.1 << std::optional(u"۰"_qs);
        QTest::newRow("empty stays empty") << QString() << 0.1 << std::optional(QString());
        QTest::newRow("letters only: field keeps its text") << u"abc"_qs << 10.0 << kept;
        QTest::newRow("lone point: field keeps its text") << u"."_qs << 0.1 << kept;
        QTest::newRow("two points: field keeps its text") << u"۱.۲.۳"_qs << 10.0 << kept;
        QTest::newRow("beyond a double after the switch: field keeps its text")
            << u"1"_qs + QString(308, u'0') << 10.0 << kept;
    }

    void convertAmountText() {
        QFETCH(QString, text);
        QFETCH(double, factor);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(::convertAmountText(text, factor), expected);
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
