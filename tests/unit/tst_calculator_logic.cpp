#include "exact_double.h"
#include "utils/calculator_logic.h"

#include <QTest>

namespace {
struct Inputs {
    double basePrice, wageAmount, wagePercent, profitPercent, taxPercent, weight;
};

PriceBreakdown calculate(const Inputs &in) {
    return OrnimoLogic::calculateDetailed(in.basePrice, in.wageAmount, in.wagePercent,
                                          in.profitPercent, in.taxPercent, in.weight);
}

// The 740 base price as the calculator derives it from a 10,000,000 Rial 750 price.
const double basePrice740 = 10000000.0 / 750 * 740;
} // namespace

Q_DECLARE_METATYPE(Inputs)
Q_DECLARE_METATYPE(PriceBreakdown)

class TestCalculatorLogic : public QObject {
    Q_OBJECT

private slots:
    void calculateDetailed_data() {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<PriceBreakdown>("expected");
        // Figures are pinned to the bit: each percentage is (percent × amount) / 100, and the
        // rows marked "multiplied first" differ in the last bit when divided first.
        QTest::newRow("percentage wage 20 %")
            << Inputs{10000000, 0, 20, 7, 10, 2.5}
            << PriceBreakdown{2000000, 284000, 32100000, 710000, 32810000};
        QTest::newRow("fixed wage 1,500,000 per gram")
            << Inputs{10000000, 1500000, 0, 7, 10, 2.5}
            << PriceBreakdown{1500000, 230500, 30762500, 576250, 31338750};
        QTest::newRow("weight 0: per-gram figures, zero totals")
            << Inputs{10000000, 0, 20, 7, 10, 0} << PriceBreakdown{2000000, 284000, 0, 0, 0};
        QTest::newRow("tax 0: no tax, total equals value")
            << Inputs{10000000, 0, 20, 7, 0, 2.5}
            << PriceBreakdown{2000000, 0, 32100000, 0, 32100000};
        QTest::newRow("no wage: profit on gold, tax on profit alone")
            << Inputs{10000000, 0, 0, 7, 10, 2.5}
            << PriceBreakdown{0, 70000, 26750000, 175000, 26925000};
        QTest::newRow("base price 0 without fixed wage: all zero")
            << Inputs{0, 0, 20, 7, 10, 2.5} << PriceBreakdown{0, 0, 0, 0, 0};
        QTest::newRow("both wages are added")
            << Inputs{10000000, 1500000, 20, 7, 10, 2.5}
            << PriceBreakdown{3500000, 444500, 36112500, 1111250, 37223750};
        QTest::newRow("fractional weight keeps fractional Rial")
            << Inputs{10000000, 0, 20, 7, 10, 2.345}
            << PriceBreakdown{2000000, 284000, 0x1.cb70680000001p+24, 665980,
                              0x1.d599e40000001p+24};
        QTest::newRow("wage percent multiplied first")
            << Inputs{basePrice740, 0, 17, 3, 9, 2.5}
            << PriceBreakdown{0x1.9981555555556p+20, 0x1.63b8666666668p+17, 0x1.c594680000001p+24,
                              0x1.bca6800000002p+18, 0x1.cc87020000001p+24};
        QTest::newRow("profit percent multiplied first")
            << Inputs{0x1.2d1b555555555p+23, 0, 9, 7, 9, 2.5}
            << PriceBreakdown{0x1.b198000000000p+19, 0x1.206d333333332p+17, 0x1.b6f9dd5555554p+24,
                              0x1.68887fffffffep+18, 0x1.bc9bff5555554p+24};
        QTest::newRow("tax on profit multiplied first")
            << Inputs{basePrice740, 0, 9, 3, 10, 2.5}
            << PriceBreakdown{0x1.b198000000001p+19, 0x1.d8e8000000001p+16, 0x1.a690d2aaaaaacp+24,
                              0x1.2791000000001p+18, 0x1.ab2f16aaaaaacp+24};
        QTest::newRow("tax on wage multiplied first")
            << Inputs{basePrice740, 0, 13, 5, 9, 2.5}
            << PriceBreakdown{0x1.3926aaaaaaaacp+20, 0x1.4376000000002p+17, 0x1.be94380000001p+24,
                              0x1.9453800000002p+18, 0x1.c4e5860000001p+24};
    }

    void calculateDetailed() {
        QFETCH(Inputs, inputs);
        QFETCH(PriceBreakdown, expected);
        const PriceBreakdown result = calculate(inputs);
        COMPARE_EXACT(result.laborPerGram, expected.laborPerGram);
        COMPARE_EXACT(result.taxPerGram, expected.taxPerGram);
        COMPARE_EXACT(result.totalWithoutTax, expected.totalWithoutTax);
        COMPARE_EXACT(result.totalTax, expected.totalTax);
        COMPARE_EXACT(result.totalWithTax, expected.totalWithTax);
    }
};

QTEST_GUILESS_MAIN(TestCalculatorLogic)
#include "tst_calculator_logic.moc"
