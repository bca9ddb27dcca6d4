// The estimate: new pieces and old gold priced line by line, and what they add up to.
#include "estimate/estimate.h"
#include "estimate_fixtures.h"
#include "exact_double.h"
#include "utils/calculator_logic.h"

#include <QTest>
#include <cmath>

class TestEstimate : public QObject {
    Q_OBJECT
private slots:
    void newPiece_data();
    void newPiece();
    void partsStayNearTheirAmounts_data();
    void partsStayNearTheirAmounts();
    void priceSources_data();
    void priceSources();
    void oldGold_data();
    void oldGold();
    void totals_data();
    void totals();
    void edits();
    void refusedLines_data();
    void refusedLines();
    void overLimit();
};

// The calculator's formula per line, split into the parts a customer sees: the total and the
// tax as the calculator shows them, each part within a unit of its exact amount, and the line's
// total their sum.
void TestEstimate::newPiece_data() {
    QTest::addColumn<NewPieceInputs>("inputs");
    QTest::addColumn<Currency>("currency");
    QTest::addColumn<NewPieceFigures>("figures");
    QTest::addColumn<qint64>("total");

    QTest::newRow("worked case") << workedPiece() << Currency::Rial
                                 << NewPieceFigures{100'000'000, 20'000'000, 8'400'000, 2'840'000}
                                 << qint64(131'240'000);
    QTest::newRow("worked case in Toman")
        << workedPiece() << Currency::Toman
        << NewPieceFigures{10'000'000, 2'000'000, 840'000, 284'000} << qint64(13'124'000);
    NewPieceInputs fixedWage = newPieceOf(2.5, 10'000'000, 0, 7, 10);
    fixedWage.wage = {Wage::Kind::PerGram, 1'500'000};
    QTest::newRow("fixed wage per gram")
        << fixedWage << Currency::Rial << NewPieceFigures{25'000'000, 3'750'000, 2'012'500, 576'250}
        << qint64(31'338'750);
    // Parts 7,328,727.32 + 1,282,527.28 + 602,787.82 + 169,678.36 = 9,383,720.78: the total is
    // the calculator's 9,383,721 and the tax its 169,678, where rounding each part on its own
    // would add up to 9,383,720. The 9,214,043 between them goes to the parts with the largest
    // fractions first (.82, then .32).
    QTest::newRow("fractions") << newPieceOf(0.742, 9'876'991, 17.5, 7, 9) << Currency::Rial
                               << NewPieceFigures{7'328'728, 1'282'527, 602'788, 169'678}
                               << qint64(9'383'721);
    // In Toman from the exact amounts, as the calculator shows Toman: 938,372 (938,372.08),
    // where the whole-Rial parts in whole Toman would add up to 938,373.
    QTest::newRow("fractions in Toman")
        << newPieceOf(0.742, 9'876'991, 17.5, 7, 9) << Currency::Toman
        << NewPieceFigures{732'873, 128'252, 60'279, 16'968} << qint64(938'372);
}

void TestEstimate::newPiece() {
    QFETCH(NewPieceInputs, inputs);
    QFETCH(Currency, currency);
    QFETCH(NewPieceFigures, figures);
    QFETCH(qint64, total);

    const NewPieceLine line = NewPieceLine::from(inputs);
    QCOMPARE(line.shown(currency), figures);
    QCOMPARE(line.shown(currency).total(), total);

    // Exactly the calculator's breakdown, before any rounding.
    const bool perGram = inputs.wage.kind == Wage::Kind::PerGram;
    const PriceBreakdown calculator = OrnimoLogic::calculateDetailed(
        inputs.price.rialPerGram / 750 * inputs.purity, perGram ? inputs.wage.value : 0,
        perGram ? 0 : inputs.wage.value, inputs.profitPercent, inputs.taxPercent, inputs.weight);
    const NewPieceAmounts exact = NewPieceLine::amounts(inputs);
    COMPARE_EXACT(exact.total, calculator.totalWithTax);
    COMPARE_EXACT(exact.tax, calculator.totalTax);
    COMPARE_EXACT(exact.goldValue + exact.wage + exact.profit, calculator.totalWithoutTax);
    // No tax on the gold: a piece without wage or profit carries none.
    NewPieceInputs bare = inputs;
    bare.wage.value = 0;
    bare.profitPercent = 0;
    QCOMPARE(NewPieceLine::from(bare).printed.tax, 0);
}

// However the fractions fall, in either currency: the tax and the total are the exact ones
// rounded, no part is negative or a whole unit away from its exact amount, and the parts add up.
void TestEstimate::partsStayNearTheirAmounts_data() {
    QTest::addColumn<NewPieceInputs>("inputs");
    NewPieceInputs perGram = newPieceOf(1.333, 9'876'543.21, 0, 0, 0);
    perGram.wage = {Wage::Kind::PerGram, 0.45};
    QTest::newRow("every fraction .45, no profit, no tax") << perGram;
    QTest::newRow("no wage, no profit") << newPieceOf(0.005, 10'000'001, 0, 0, 10);
    QTest::newRow("small piece") << newPieceOf(0.001, 1'234'567.89, 33.3, 7.7, 9.9);
    QTest::newRow("heavy piece") << newPieceOf(1234.567, 98'765'432.1, 21.5, 12.25, 9);
    NewPieceInputs at585 = newPieceOf(2.345, 10'000'000, 17.5, 7, 9);
    at585.purity = 585;
    QTest::newRow("at 585") << at585;
}

void TestEstimate::partsStayNearTheirAmounts() {
    QFETCH(NewPieceInputs, inputs);
    const NewPieceLine line = NewPieceLine::from(inputs);
    const NewPieceAmounts exact = NewPieceLine::amounts(inputs);
    for (const auto &[currency, unit] : {std::pair{Currency::Rial, 1.0}, {Currency::Toman, 10.0}}) {
        const NewPieceFigures shown = line.shown(currency);
        QCOMPARE(shown.total(), std::llround(exact.total / unit));
        QCOMPARE(shown.tax, std::llround(exact.tax / unit));
        const std::pair<qint64, double> parts[] = {{shown.goldValue, exact.goldValue},
                                                   {shown.wage, exact.wage},
                                                   {shown.profit, exact.profit}};
        for (const auto &[figure, amount] : parts) {
            QVERIFY2(figure >= 0, qPrintable(QString::number(figure)));
            QVERIFY2(
                std::abs(double(figure) - amount / unit) < 1,
                qPrintable(QStringLiteral("%1 for %2").arg(figure).arg(amount / unit, 0, 'f', 4)));
        }
    }
}

// Wherever the price came from, the piece is priced from it the way the calculator prices
// from its price field.
void TestEstimate::priceSources_data() {
    QTest::addColumn<GoldPrice>("price");
    QTest::addColumn<double>("purity");
    QTest::addColumn<double>("basePrice"); // what the calculator computes with

    const QDateTime setAt(QDate(2025, 12, 15), QTime(11, 2), Qt::UTC);
    QTest::newRow("market 18k at 750")
        << GoldPrice::market(10'000'000, setAt) << 750.0 << 10'000'000.0;
    QTest::newRow("market 18k at 740")
        << GoldPrice::market(10'000'000, setAt) << 740.0 << 10'000'000.0 / 750 * 740;
    QTest::newRow("mazaneh") << GoldPrice::fromMazaneh(43'318'000) << 750.0 << 10'000'000.0;
    // The calculator's price field holds the price at the chosen purity, as typed or as shown.
    QTest::newRow("typed at the piece's purity")
        << GoldPrice::typed(9'866'667, 740) << 740.0 << 9'866'667.0;
    QTest::newRow("typed at another purity")
        << GoldPrice::typed(9'876'543.21, 740) << 585.0 << 9'876'543.21 / 740 * 585;
}

void TestEstimate::priceSources() {
    QFETCH(GoldPrice, price);
    QFETCH(double, purity);
    QFETCH(double, basePrice);
    NewPieceInputs inputs = workedPiece();
    inputs.price = price;
    inputs.purity = purity;
    const PriceBreakdown calculator =
        OrnimoLogic::calculateDetailed(basePrice, 0, 20, 7, 10, inputs.weight);
    COMPARE_EXACT(NewPieceLine::amounts(inputs).total, calculator.totalWithTax);
    COMPARE_EXACT(NewPieceLine::amounts(inputs).goldValue, basePrice * inputs.weight);
}

// Old gold: weight × P18 × purity / 750 × (1 − deduction / 100), no wage, no profit, no tax.
void TestEstimate::oldGold_data() {
    QTest::addColumn<OldGoldInputs>("inputs");
    QTest::addColumn<double>("exact");
    QTest::addColumn<qint64>("rial");
    QTest::addColumn<qint64>("toman");

    QTest::newRow("bought back at 750") << oldGoldOf(10, 10'000'000, 750) << 100'000'000.0
                                        << qint64(100'000'000) << qint64(10'000'000);
    QTest::newRow("bought back at 740") << oldGoldOf(10, 10'000'000) << 98'666'666.666666672
                                        << qint64(98'666'667) << qint64(9'866'667);
    QTest::newRow("typed 705, 2 % deducted") << oldGoldOf(10, 10'000'000, 705, 2) << 92'120'000.0
                                             << qint64(92'120'000) << qint64(9'212'000);
    QTest::newRow("typed 585, 1.5 % deducted")
        << oldGoldOf(3.217, 10'000'000, 585, 1.5) << 24'716'211.0 << qint64(24'716'211)
        << qint64(2'471'621);
    QTest::newRow("740, 3 % deducted, fractions")
        << oldGoldOf(2.5, 9'876'543, 740, 3) << 23'631'275.218 << qint64(23'631'275)
        << qint64(2'363'128);
    OldGoldInputs mazaneh = oldGoldOf(10, 0);
    mazaneh.price = GoldPrice::fromMazaneh(43'318'000);
    QTest::newRow("price from a mazaneh")
        << mazaneh << 98'666'666.666666672 << qint64(98'666'667) << qint64(9'866'667);
}

void TestEstimate::oldGold() {
    QFETCH(OldGoldInputs, inputs);
    QFETCH(double, exact);
    QFETCH(qint64, rial);
    QFETCH(qint64, toman);
    QCOMPARE(OldGoldLine::value(inputs), exact);
    const OldGoldLine line = OldGoldLine::from(inputs);
    QCOMPARE(line.printed.value, rial);
    QCOMPARE(line.shown(Currency::Rial).value, rial);
    QCOMPARE(line.shown(Currency::Toman).value, toman);
}

// The amount due is the new pieces less the old gold, from the printed figures, in either
// direction.
void TestEstimate::totals_data() {
    QTest::addColumn<Estimate>("estimate");
    QTest::addColumn<EstimateTotals>("totals");
    QTest::addColumn<qint64>("due");

    QTest::newRow("sale only") << estimateOf(Currency::Rial, workedPiece())
                               << EstimateTotals{Currency::Rial, 131'240'000, 2'840'000, 0}
                               << qint64(131'240'000);
    QTest::newRow("exchange, customer pays")
        << estimateOf(Currency::Rial, workedPiece(), oldGoldOf(10, 10'000'000))
        << EstimateTotals{Currency::Rial, 131'240'000, 2'840'000, 98'666'667} << qint64(32'573'333);
    QTest::newRow("exchange, customer pays, Toman")
        << estimateOf(Currency::Toman, workedPiece(), oldGoldOf(10, 10'000'000))
        << EstimateTotals{Currency::Toman, 13'124'000, 284'000, 9'866'667} << qint64(3'257'333);
    QTest::newRow("exchange, shop pays")
        << estimateOf(Currency::Rial, oldGoldOf(10, 10'000'000),
                      newPieceOf(2, 10'000'000, 20, 7, 10))
        << EstimateTotals{Currency::Rial, 26'248'000, 568'000, 98'666'667} << qint64(-72'418'667);
    QTest::newRow("buy-back only")
        << estimateOf(Currency::Toman, oldGoldOf(10, 10'000'000), oldGoldOf(1, 10'000'005, 750))
        << EstimateTotals{Currency::Toman, 0, 0, 9'866'667 + 1'000'001} << qint64(-10'866'668);
    QTest::newRow("even") << estimateOf(Currency::Rial, newPieceOf(1, 10'000'000, 0, 0, 10),
                                        oldGoldOf(1, 10'000'000, 750))
                          << EstimateTotals{Currency::Rial, 10'000'000, 0, 10'000'000} << qint64(0);
}

void TestEstimate::totals() {
    QFETCH(Estimate, estimate);
    QFETCH(EstimateTotals, totals);
    QFETCH(qint64, due);
    QCOMPARE(estimate.totals(), totals);
    QCOMPARE(estimate.totals().due(), due);
    QCOMPARE(estimate.totals().customerPays(), due >= 0);
}

// Lines keep the order they are put in; every edit names a line that exists.
void TestEstimate::edits() {
    Estimate estimate;
    using Edit = Estimate::Edit;
    const auto descriptions = [&estimate] {
        QStringList names;
        for (const EstimateLine &line : estimate.lines())
            names.append(std::visit([](const auto &l) { return l.inputs.description; }, line));
        return names;
    };
    QCOMPARE(estimate.addNewPiece(workedPiece(QStringLiteral("انگشتر"))), Edit::Done);
    QCOMPARE(estimate.addOldGold(oldGoldOf(10, 10'000'000, 740, 0, QStringLiteral("کهنه"))),
             Edit::Done);
    QCOMPARE(estimate.insertNewPiece(0, workedPiece(QStringLiteral("گردنبند"))), Edit::Done);
    QCOMPARE(descriptions(), (QStringList{QStringLiteral("گردنبند"), QStringLiteral("انگشتر"),
                                          QStringLiteral("کهنه")}));
    QCOMPARE(estimate.newPieceCount(), 2);
    QCOMPARE(estimate.oldGoldCount(), 1);

    QCOMPARE(estimate.moveLine(2, 0), Edit::Done);
    QCOMPARE(descriptions(), (QStringList{QStringLiteral("کهنه"), QStringLiteral("گردنبند"),
                                          QStringLiteral("انگشتر")}));

    // An edit prices the line again.
    QCOMPARE(estimate.replaceWithNewPiece(
                 2, newPieceOf(2, 10'000'000, 20, 7, 10, QStringLiteral("انگشتر"))),
             Edit::Done);
    QCOMPARE(std::get<NewPieceLine>(estimate.lines().at(2)).printed.total(), 26'248'000);
    QCOMPARE(estimate.totals().due(), 131'240'000 + 26'248'000 - 98'666'667);
    // A line may change kind.
    QCOMPARE(
        estimate.replaceWithOldGold(1, oldGoldOf(1, 10'000'000, 750, 0, QStringLiteral("سکه"))),
        Edit::Done);
    QCOMPARE(estimate.oldGoldCount(), 2);

    QCOMPARE(estimate.removeLine(0), Edit::Done);
    QCOMPARE(descriptions(), (QStringList{QStringLiteral("سکه"), QStringLiteral("انگشتر")}));
    QCOMPARE(estimate.totals().due(), 26'248'000 - 10'000'000);

    const Estimate before = estimate;
    QCOMPARE(estimate.removeLine(2), Edit::NoSuchLine);
    QCOMPARE(estimate.removeLine(-1), Edit::NoSuchLine);
    QCOMPARE(estimate.moveLine(0, 2), Edit::NoSuchLine);
    QCOMPARE(estimate.replaceWithNewPiece(2, workedPiece()), Edit::NoSuchLine);
    QCOMPARE(estimate.insertOldGold(3, oldGoldOf(1, 1)), Edit::NoSuchLine);
    QCOMPARE(estimate, before);
    QCOMPARE(estimate.insertOldGold(2, oldGoldOf(1, 1)), Edit::Done); // at the end
}

// Inputs that cannot be priced are refused and change nothing.
void TestEstimate::refusedLines_data() {
    QTest::addColumn<NewPieceInputs>("piece");
    QTest::addColumn<OldGoldInputs>("gold");

    const auto piece = [](auto change) {
        NewPieceInputs in = workedPiece();
        change(in);
        return in;
    };
    const auto gold = [](auto change) {
        OldGoldInputs in = oldGoldOf(10, 10'000'000);
        change(in);
        return in;
    };
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("weight 0") << piece([](auto &in) { in.weight = 0; })
                              << gold([](auto &in) { in.weight = 0; });
    QTest::newRow("weight not a number")
        << piece([&](auto &in) { in.weight = nan; }) << gold([&](auto &in) { in.weight = nan; });
    QTest::newRow("purity 0") << piece([](auto &in) { in.purity = 0; })
                              << gold([](auto &in) { in.purity = 0; });
    QTest::newRow("purity over 1000")
        << piece([](auto &in) { in.purity = 1000.5; }) << gold([](auto &in) { in.purity = 1001; });
    QTest::newRow("no price") << piece([](auto &in) { in.price.rialPerGram = 0; })
                              << gold([](auto &in) { in.price.rialPerGram = 0; });
    QTest::newRow("price infinite") << piece([&](auto &in) { in.price.rialPerGram = inf; })
                                    << gold([&](auto &in) { in.price.rialPerGram = inf; });
    QTest::newRow("price at purity 0") << piece([](auto &in) { in.price.purity = 0; })
                                       << gold([](auto &in) { in.price.purity = 0; });
    QTest::newRow("mazaneh 0") << piece([](auto &in) { in.price = GoldPrice::fromMazaneh(0); })
                               << gold([](auto &in) { in.price = GoldPrice::fromMazaneh(0); });
    QTest::newRow("negative charges") << piece([](auto &in) { in.taxPercent = -1; })
                                      << gold([](auto &in) { in.deductionPercent = -1; });
    QTest::newRow("charges not a number") << piece([&](auto &in) { in.wage.value = nan; })
                                          << gold([&](auto &in) { in.deductionPercent = nan; });
    QTest::newRow("profit infinite, deduction over 100")
        << piece([&](auto &in) { in.profitPercent = inf; })
        << gold([](auto &in) { in.deductionPercent = 100.5; });
}

void TestEstimate::refusedLines() {
    QFETCH(NewPieceInputs, piece);
    QFETCH(OldGoldInputs, gold);
    Estimate estimate = estimateOf(Currency::Rial, workedPiece(), oldGoldOf(10, 10'000'000));
    const Estimate before = estimate;
    using Edit = Estimate::Edit;
    QCOMPARE(estimate.addNewPiece(piece), Edit::InvalidLine);
    QCOMPARE(estimate.addOldGold(gold), Edit::InvalidLine);
    QCOMPARE(estimate.replaceWithNewPiece(0, piece), Edit::InvalidLine);
    QCOMPARE(estimate.replaceWithOldGold(1, gold), Edit::InvalidLine);
    QCOMPARE(estimate, before);
}

// Totals stay within 10^15 Rial, what the amount in words can name; a deduction of 100 %
// is still a line (worth nothing).
void TestEstimate::overLimit() {
    using Edit = Estimate::Edit;
    Estimate estimate;
    // 10^15 Rial of old gold exactly: 10^8 g at 10,000,000 a gram of 750.
    QCOMPARE(estimate.addOldGold(oldGoldOf(100'000'000, 10'000'000, 750)), Edit::Done);
    QCOMPARE(estimate.totals().oldGold, Estimate::maxAmountRial);
    const Estimate full = estimate;
    QCOMPARE(estimate.addOldGold(oldGoldOf(0.001, 10'000'000, 750)), Edit::OverLimit);
    QCOMPARE(estimate, full);
    QCOMPARE(estimate.addOldGold(oldGoldOf(1, 10'000'000, 750, 100)), Edit::Done);
    QCOMPARE(estimate.totals().oldGold, Estimate::maxAmountRial);
    // One line alone past the limit cannot be priced at all.
    QCOMPARE(estimate.replaceWithOldGold(0, oldGoldOf(100'000'000.001, 10'000'000, 750)),
             Edit::InvalidLine);
    // The new pieces are summed on their own: 13,124,000 a gram with wage, profit and tax.
    QCOMPARE(estimate.addNewPiece(newPieceOf(70'000'000, 10'000'000, 20, 7, 10)), Edit::Done);
    QCOMPARE(estimate.addNewPiece(newPieceOf(10'000'000, 10'000'000, 20, 7, 10)), Edit::OverLimit);
    QCOMPARE(estimate.insertNewPiece(0, newPieceOf(5'000'000, 10'000'000, 20, 7, 10)), Edit::Done);
    QCOMPARE(estimate.totals().newPieces, 75'000'000 * 13'124'000LL);
}

QTEST_APPLESS_MAIN(TestEstimate)
#include "tst_estimate.moc"
