// The breakdown handed to a customer, as copied to the clipboard.
#include "estimate/price_estimate.h"

#include <QTest>

namespace {
// The worked example: 10,000,000 Rial a gram, wage 20 %, profit 7 %, tax 10 %, 2.5 g, 750.
PriceEstimateInputs workedInputs(bool isToman) {
    PriceEstimateInputs in;
    in.price = isToman ? QStringLiteral("۱,۰۰۰,۰۰۰") : QStringLiteral("۱۰,۰۰۰,۰۰۰");
    in.weight = QStringLiteral("۲.۵");
    in.purity = QStringLiteral("۷۵۰");
    in.profit = QStringLiteral("۷");
    in.wage = QStringLiteral("۲۰");
    in.tax = QStringLiteral("۱۰");
    in.isToman = isToman;
    return in;
}

PriceBreakdown workedBreakdown() {
    return OrnimoLogic::calculateDetailed(10'000'000, 0, 20, 7, 10, 2.5);
}
} // namespace

class TestPriceEstimate : public QObject {
    Q_OBJECT
private slots:
    void workedExample_data();
    void workedExample();
    void wageLine_data();
    void wageLine();
    void blankFieldsLeftOut();
};

void TestPriceEstimate::workedExample_data() {
    QTest::addColumn<bool>("isToman");
    QTest::addColumn<QString>("basis");
    QTest::addColumn<QString>("priceTime");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Rial") << false << QStringLiteral("مبنای محاسبه: ۱۰,۰۰۰,۰۰۰ ریال") << QString()
                          << QStringLiteral("\u200Fفی طلا: ۱۰,۰۰۰,۰۰۰ ریال\n"
                                            "\u200Fوزن طلا: ۲.۵ گرم\n"
                                            "\u200Fعیار (خلوص طلا): ۷۵۰\n"
                                            "\u200Fدرصد تکفروشی: ۷ %\n"
                                            "\u200Fاجرت درصدی: ۲۰ %\n"
                                            "\u200Fمالیات: ۱۰ %\n"
                                            "\u200Fاجرت هر گرم: ۲,۰۰۰,۰۰۰ ریال\n"
                                            "\u200Fمالیات ۱ گرم: ۲۸۴,۰۰۰ ریال\n"
                                            "\u200Fارزش کل بدون مالیات: ۳۲,۱۰۰,۰۰۰ ریال\n"
                                            "\u200Fکل مالیات: ۷۱۰,۰۰۰ ریال\n"
                                            "\u200Fارزش کل با مالیات: ۳۲,۸۱۰,۰۰۰ ریال\n"
                                            "\u200Fمبنای محاسبه: ۱۰,۰۰۰,۰۰۰ ریال");
    QTest::newRow("Toman") << true << QStringLiteral("مبنای محاسبه: ۱,۰۰۰,۰۰۰ تومان") << QString()
                           << QStringLiteral("\u200Fفی طلا: ۱,۰۰۰,۰۰۰ تومان\n"
                                             "\u200Fوزن طلا: ۲.۵ گرم\n"
                                             "\u200Fعیار (خلوص طلا): ۷۵۰\n"
                                             "\u200Fدرصد تکفروشی: ۷ %\n"
                                             "\u200Fاجرت درصدی: ۲۰ %\n"
                                             "\u200Fمالیات: ۱۰ %\n"
                                             "\u200Fاجرت هر گرم: ۲۰۰,۰۰۰ تومان\n"
                                             "\u200Fمالیات ۱ گرم: ۲۸,۴۰۰ تومان\n"
                                             "\u200Fارزش کل بدون مالیات: ۳,۲۱۰,۰۰۰ تومان\n"
                                             "\u200Fکل مالیات: ۷۱,۰۰۰ تومان\n"
                                             "\u200Fارزش کل با مالیات: ۳,۲۸۱,۰۰۰ تومان\n"
                                             "\u200Fمبنای محاسبه: ۱,۰۰۰,۰۰۰ تومان");
    // The time the price was set comes last, with its zero-width non-joiner.
    const QString priceTime = QStringLiteral("به\u200Cروزرسانی قیمت: ۱۴۰۵/۰۹/۲۴ ساعت ۱۴:۳۲");
    QTest::newRow("with the price time")
        << false << QStringLiteral("مبنای محاسبه: ۱۰,۰۰۰,۰۰۰ ریال") << priceTime
        << QStringLiteral("\u200Fفی طلا: ۱۰,۰۰۰,۰۰۰ ریال\n"
                          "\u200Fوزن طلا: ۲.۵ گرم\n"
                          "\u200Fعیار (خلوص طلا): ۷۵۰\n"
                          "\u200Fدرصد تکفروشی: ۷ %\n"
                          "\u200Fاجرت درصدی: ۲۰ %\n"
                          "\u200Fمالیات: ۱۰ %\n"
                          "\u200Fاجرت هر گرم: ۲,۰۰۰,۰۰۰ ریال\n"
                          "\u200Fمالیات ۱ گرم: ۲۸۴,۰۰۰ ریال\n"
                          "\u200Fارزش کل بدون مالیات: ۳۲,۱۰۰,۰۰۰ ریال\n"
                          "\u200Fکل مالیات: ۷۱۰,۰۰۰ ریال\n"
                          "\u200Fارزش کل با مالیات: ۳۲,۸۱۰,۰۰۰ ریال\n"
                          "\u200Fمبنای محاسبه: ۱۰,۰۰۰,۰۰۰ ریال\n"
                          "\u200F") +
               priceTime;
}

void TestPriceEstimate::workedExample() {
    QFETCH(bool, isToman);
    QFETCH(QString, basis);
    QFETCH(QString, priceTime);
    QFETCH(QString, expected);
    PriceEstimateInputs inputs = workedInputs(isToman);
    inputs.priceTime = priceTime;
    const PriceEstimate estimate(inputs,
                                 PriceEstimateResults::from(workedBreakdown(), isToman, basis));
    const QString text = estimate.clipboardText();
    QCOMPARE(text, expected);
    QCOMPARE(text.toUtf8(), expected.toUtf8());
}

// The wage goes by the label and unit of the field its mode shows; typed Latin digits are
// shown in Persian.
void TestPriceEstimate::wageLine_data() {
    QTest::addColumn<bool>("byAmount");
    QTest::addColumn<bool>("isToman");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line");

    QTest::newRow("percent") << false << true << QStringLiteral("18.5")
                             << QStringLiteral("اجرت درصدی: ۱۸.۵ %");
    QTest::newRow("amount in Rial") << true << false << QStringLiteral("۱,۵۰۰,۰۰۰")
                                    << QStringLiteral("اجرت ریالی: ۱,۵۰۰,۰۰۰ ریال");
    QTest::newRow("amount in Toman") << true << true << QStringLiteral(" 150,000 ")
                                     << QStringLiteral("اجرت تومانی: ۱۵۰,۰۰۰ تومان");
}

void TestPriceEstimate::wageLine() {
    QFETCH(bool, byAmount);
    QFETCH(bool, isToman);
    QFETCH(QString, typed);
    QFETCH(QString, line);
    PriceEstimateInputs in = workedInputs(isToman);
    in.isWageByAmount = byAmount;
    in.wage = typed;
    const QList<PriceEstimateLine> lines = PriceEstimate(in, {}).inputLines();
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.at(4).text(), line);
}

// A field left blank counts as 0 and has no line; the results and the basis stay.
void TestPriceEstimate::blankFieldsLeftOut() {
    PriceEstimateInputs in = workedInputs(false);
    in.price.clear();
    in.tax = QStringLiteral("  ");
    const PriceEstimate estimate(
        in, PriceEstimateResults::from(workedBreakdown(), false, QStringLiteral("basis")));
    QStringList labels;
    for (const PriceEstimateLine &line : estimate.inputLines())
        labels.append(line.label);
    QCOMPARE(labels, (QStringList{QStringLiteral("وزن طلا"), QStringLiteral("عیار (خلوص طلا)"),
                                  QStringLiteral("درصد تکفروشی"), QStringLiteral("اجرت درصدی")}));
    QCOMPARE(estimate.clipboardText().split(QLatin1Char('\n')).size(), 4 + 5 + 1); // + basis
}

QTEST_GUILESS_MAIN(TestPriceEstimate)
#include "tst_price_estimate.moc"
