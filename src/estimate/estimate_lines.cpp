#include "estimate/estimate_lines.h"

#include "estimate/amount_words.h"
#include "estimate/gold_units.h"
#include "utils/calculator_logic.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
bool isPurity(double purity) {
    return std::isfinite(purity) && purity > 0 && purity <= 1000;
}

bool isCharge(double value) {
    return std::isfinite(value) && value >= 0;
}

// An amount the page can print and name in words.
bool isPrintable(double rial) {
    return std::isfinite(rial) && rial >= 0 && rial <= double(AmountWords::maxAmount);
}

// Splits `whole` units among parts given exactly in those units, so that they add up to it and
// each part is its own amount rounded down or up: the largest fractions are rounded up first
// (the smallest down first, should the parts have to give).
std::array<qint64, 3> apportion(const std::array<double, 3> &exact, qint64 whole) {
    std::array<qint64, 3> parts{};
    std::array<int, 3> order{0, 1, 2};
    qint64 left = whole;
    for (int i = 0; i < 3; ++i) {
        parts[i] = qint64(std::floor(exact[i]));
        left -= parts[i];
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return exact[a] - std::floor(exact[a]) > exact[b] - std::floor(exact[b]);
    });
    for (int i = 0; left > 0; i = (i + 1) % 3, --left)
        ++parts[order[i]];
    for (int i = 2, tries = 0; left < 0 && tries < 6; i = (i + 2) % 3, ++tries) {
        if (parts[order[i]] > 0) {
            --parts[order[i]];
            ++left;
        }
    }
    return parts;
}

// A new piece's figures in whole units of the currency (`unit` Rial each): its tax and its
// total rounded as the calculator's results show them, and the gold, the wage and the profit
// apportioned to what lies between, so the line adds up on paper and prints the very total and
// tax the calculator showed.
NewPieceFigures figuresOf(const NewPieceAmounts &exact, double unit) {
    const qint64 tax = Money::rounded(exact.tax / unit);
    const qint64 total = Money::rounded(exact.total / unit);
    const auto [gold, wage, profit] =
        apportion({exact.goldValue / unit, exact.wage / unit, exact.profit / unit},
                  std::max<qint64>(total - tax, 0));
    return {gold, wage, profit, tax};
}

double unitOf(Currency currency) {
    return currency == Currency::Toman ? double(Money::rialPerToman) : 1.0;
}
} // namespace

// --- the price ---------------------------------------------------------------------------

GoldPrice GoldPrice::market(double gram18, const QDateTime &setAt) {
    GoldPrice price;
    price.rialPerGram = gram18;
    price.source = Source::Market;
    price.setAt = setAt;
    return price;
}

GoldPrice GoldPrice::typed(double rialPerGram, double purity) {
    GoldPrice price;
    price.rialPerGram = rialPerGram;
    price.purity = purity;
    return price;
}

GoldPrice GoldPrice::fromMazaneh(double mazaneh) {
    GoldPrice price;
    price.rialPerGram = GoldUnits::gram18FromMazaneh(mazaneh);
    price.source = Source::Mazaneh;
    price.mazaneh = mazaneh;
    return price;
}

double GoldPrice::gram18() const {
    return perGramAt(GoldUnits::gram18Purity);
}

double GoldPrice::perGramAt(double otherPurity) const {
    return GoldUnits::atPurity(rialPerGram, purity, otherPurity);
}

bool GoldPrice::isValid() const {
    if (!isPurity(purity) || !isPrintable(rialPerGram) || !(rialPerGram > 0))
        return false;
    return source != Source::Mazaneh || (isPrintable(mazaneh) && mazaneh > 0);
}

// --- a new piece -------------------------------------------------------------------------

NewPieceAmounts NewPieceLine::amounts(const NewPieceInputs &in) {
    const double base = in.price.perGramAt(in.purity);
    const bool perGram = in.wage.kind == Wage::Kind::PerGram;
    const PriceBreakdown breakdown = OrnimoLogic::calculateDetailed(
        base, perGram ? in.wage.value : 0, perGram ? 0 : in.wage.value, in.profitPercent,
        in.taxPercent, in.weight);
    // The formula's own profit per gram, which its breakdown folds into the totals.
    const double profitPerGram = (in.profitPercent * (base + breakdown.laborPerGram)) / 100;
    return {base * in.weight, breakdown.laborPerGram * in.weight, profitPerGram * in.weight,
            breakdown.totalTax, breakdown.totalWithTax};
}

NewPieceLine NewPieceLine::from(const NewPieceInputs &inputs) {
    return {inputs, figuresOf(amounts(inputs), 1)};
}

NewPieceFigures NewPieceLine::shown(Currency currency) const {
    if (currency == Currency::Rial)
        return printed;
    return figuresOf(amounts(inputs), unitOf(currency));
}

bool NewPieceLine::accepts(const NewPieceInputs &in) {
    if (!(std::isfinite(in.weight) && in.weight > 0) || !isPurity(in.purity) ||
        !in.price.isValid() || !isCharge(in.wage.value) || !isCharge(in.profitPercent) ||
        !isCharge(in.taxPercent))
        return false;
    const NewPieceAmounts exact = amounts(in);
    if (!isPrintable(exact.goldValue) || !isPrintable(exact.wage) || !isPrintable(exact.profit) ||
        !isPrintable(exact.tax))
        return false;
    // The printed total may lie a Rial or two above the exact one.
    return from(in).printed.total() <= AmountWords::maxAmount;
}

// --- old gold ----------------------------------------------------------------------------

double OldGoldLine::value(const OldGoldInputs &in) {
    return in.weight * in.price.gram18() * in.purity / GoldUnits::gram18Purity *
           (1 - in.deductionPercent / 100);
}

OldGoldLine OldGoldLine::from(const OldGoldInputs &inputs) {
    return {inputs, {Money::wholeRial(value(inputs))}};
}

OldGoldFigures OldGoldLine::shown(Currency currency) const {
    if (currency == Currency::Rial)
        return printed;
    return {Money::rounded(value(inputs) / unitOf(currency))};
}

bool OldGoldLine::accepts(const OldGoldInputs &in) {
    if (!(std::isfinite(in.weight) && in.weight > 0) || !isPurity(in.purity) ||
        !in.price.isValid() ||
        !(std::isfinite(in.deductionPercent) && in.deductionPercent >= 0 &&
          in.deductionPercent <= 100))
        return false;
    return isPrintable(value(in)) && from(in).printed.value <= AmountWords::maxAmount;
}
