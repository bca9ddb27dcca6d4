#pragma once

#include "estimate/money.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <variant>

// The gold price a line was priced at, and where it came from.
struct GoldPrice {
    enum class Source {
        Market,  // the live price from the price service
        Typed,   // typed by the jeweller (or converted by them from another purity)
        Mazaneh, // typed as a mazaneh and converted
    };

    // Rial per gram of gold at `purity`: 750 for the 18-karat price. The calculator's price
    // field holds the price at the piece's own purity, so a line made from it keeps that
    // purity and prices the piece exactly as the calculator did.
    double rialPerGram = 0;
    double purity = 750;
    Source source = Source::Typed;
    // Market: when the service set the price; invalid when its reply did not say.
    QDateTime setAt;
    // Mazaneh: the mazaneh typed, Rial per mesghal of 705-fineness gold.
    double mazaneh = 0;

    static GoldPrice market(double gram18, const QDateTime &setAt);
    static GoldPrice typed(double rialPerGram, double purity = 750);
    static GoldPrice fromMazaneh(double mazaneh);

    // The price of a gram of 18-karat gold (750).
    double gram18() const;
    // The price of a gram at another purity.
    double perGramAt(double otherPurity) const;
    bool isValid() const;

    bool operator==(const GoldPrice &) const = default;
};

// The goldsmith's wage, as the calculator takes it.
struct Wage {
    enum class Kind { Percent, PerGram };
    Kind kind = Kind::Percent;
    double value = 0; // a percentage of the gold price, or Rial per gram

    bool operator==(const Wage &) const = default;
};

// A new piece sold: the calculator's inputs for it.
struct NewPieceInputs {
    QString description; // "شرح", e.g. انگشتر; may be empty
    double weight = 0;   // grams
    double purity = 750;
    GoldPrice price;
    Wage wage;
    double profitPercent = 0;
    double taxPercent = 0;

    bool operator==(const NewPieceInputs &) const = default;
};

// The figures of a new piece before rounding, in Rial: the calculator's breakdown for the
// whole piece, split into what it is made of.
struct NewPieceAmounts {
    double goldValue = 0, wage = 0, profit = 0, tax = 0, total = 0;
};

// The figures as printed, in whole units of one currency. The tax and the total are the
// calculator's own, rounded as it shows them; the total is the sum of the printed parts, so the
// line adds up on paper.
struct NewPieceFigures {
    qint64 goldValue = 0, wage = 0, profit = 0, tax = 0;

    qint64 total() const { return goldValue + wage + profit + tax; }
    bool operator==(const NewPieceFigures &) const = default;
};

// Old gold the shop takes from the customer, bought back or traded in against new pieces: no
// wage, no profit, no tax.
struct OldGoldInputs {
    QString description;
    double weight = 0;           // grams
    double purity = 740;         // used gold is assumed 740 unless the jeweller says otherwise
    double deductionPercent = 0; // the shop's own deduction from the gold's value
    GoldPrice price;

    bool operator==(const OldGoldInputs &) const = default;
};

struct OldGoldFigures {
    qint64 value = 0;
    bool operator==(const OldGoldFigures &) const = default;
};

// A line and its figures in whole Rial, as printed. The figures are worked out when the
// inputs are set; a line read back from a saved estimate keeps the figures it was printed
// with.
struct NewPieceLine {
    NewPieceInputs inputs;
    NewPieceFigures printed;

    // Prices the piece in whole Rial: the calculator's total and tax as it shows them, the
    // gold, the wage and the profit each within a Rial of its exact amount and adding up to
    // the total less the tax.
    static NewPieceLine from(const NewPieceInputs &inputs);
    // The same breakdown unrounded.
    static NewPieceAmounts amounts(const NewPieceInputs &inputs);
    // The figures in the display currency: in Rial as printed; in Toman priced the same way
    // from the exact amounts, so they are the calculator's Toman figures.
    NewPieceFigures shown(Currency currency) const;
    // Inputs that can be priced: a positive weight, a purity up to 1000, a valid price, no
    // negative charge, and a total within what the amount in words can name.
    static bool accepts(const NewPieceInputs &inputs);

    bool operator==(const NewPieceLine &) const = default;
};

struct OldGoldLine {
    OldGoldInputs inputs;
    OldGoldFigures printed;

    static OldGoldLine from(const OldGoldInputs &inputs);
    // weight × P18 × purity / 750 × (1 − deduction / 100), unrounded.
    static double value(const OldGoldInputs &inputs);
    // In Rial as printed; in Toman the exact value rounded to a whole Toman.
    OldGoldFigures shown(Currency currency) const;
    // A positive weight, a purity up to 1000, a valid price, a deduction of 0 … 100 % and a
    // value within what the amount in words can name.
    static bool accepts(const OldGoldInputs &inputs);

    bool operator==(const OldGoldLine &) const = default;
};

using EstimateLine = std::variant<NewPieceLine, OldGoldLine>;
