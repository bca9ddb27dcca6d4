#include "estimate/estimate_lines.h"

#include "estimate/amount_words.h"
#include "estimate/gold_units.h"
#include "utils/calculator_logic.h"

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
    const NewPieceAmounts exact = amounts(inputs);
    return {inputs,
            {Money::wholeRial(exact.goldValue), Money::wholeRial(exact.wage),
             Money::wholeRial(exact.profit), Money::wholeRial(exact.tax)}};
}

NewPieceFigures NewPieceLine::shown(Currency currency) const {
    return {Money::shown(printed.goldValue, currency), Money::shown(printed.wage, currency),
            Money::shown(printed.profit, currency), Money::shown(printed.tax, currency)};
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
    return {Money::shown(printed.value, currency)};
}

bool OldGoldLine::accepts(const OldGoldInputs &in) {
    if (!(std::isfinite(in.weight) && in.weight > 0) || !isPurity(in.purity) ||
        !in.price.isValid() ||
        !(std::isfinite(in.deductionPercent) && in.deductionPercent >= 0 &&
          in.deductionPercent <= 100))
        return false;
    return isPrintable(value(in)) && from(in).printed.value <= AmountWords::maxAmount;
}
