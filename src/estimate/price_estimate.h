#pragma once

#include "utils/calculator_logic.h"

#include <QList>
#include <QString>

// The form's inputs as the user typed them, taken when the calculation ran.
struct PriceEstimateInputs {
    QString price;  // the price field, in the display currency
    QString weight; // grams
    QString purity; // the purity field, in thousandths
    QString profit; // percent
    QString wage;   // the wage field the wage mode shows: percent, or an amount per gram
    QString tax;    // percent
    bool isToman = false;
    bool isWageByAmount = false;
    // When the market price was set, as the calculator's price time line says it (with its
    // date); empty for a price the user gave or one whose time is unknown.
    QString priceTime;
};

// The results panel's texts for one calculation.
struct PriceEstimateResults {
    QString laborPerGram, taxPerGram, totalWithoutTax, totalTax, totalWithTax; // money texts
    QString basis; // the basis line, whole ("مبنای محاسبه: …")

    // The panel's money texts of a breakdown in the display currency, with its basis line.
    static PriceEstimateResults from(const PriceBreakdown &breakdown, bool isToman,
                                     const QString &basisLine);
};

// One line of the estimate: a label and its value, set "label: value" when written out.
struct PriceEstimateLine {
    QString label;
    QString value;
    QString text() const { return label + QStringLiteral(": ") + value; }
    bool operator==(const PriceEstimateLine &) const = default;
};

// The breakdown a jeweller hands to a customer: the inputs with the form's labels, the five
// results with the panel's labels, and the basis line. The clipboard text and the PDF share it.
class PriceEstimate {
public:
    PriceEstimate(PriceEstimateInputs inputs, PriceEstimateResults results);

    // Price, weight, purity, profit, wage, tax, with their units; a blank field (read as 0)
    // has no line.
    QList<PriceEstimateLine> inputLines() const;
    // The panel's five rows in its order; the last is the total with tax.
    QList<PriceEstimateLine> resultLines() const;
    const QString &basisLine() const { return _results.basis; }
    const QString &priceTimeLine() const { return _inputs.priceTime; }
    const PriceEstimateResults &results() const { return _results; }

    // Every line in order (the price time last, when known), each led by a right-to-left mark
    // (U+200F) so it stays right to left when pasted into a messenger; lines end in "\n" except the
    // last.
    QString clipboardText() const;

private:
    PriceEstimateInputs _inputs;
    PriceEstimateResults _results;
};
