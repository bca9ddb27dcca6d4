#include "utils/calculator_logic.h"

// Each percentage is (percent × amount) / 100, multiplied before divided: that order fixes
// how the last bit rounds, so results match to the bit wherever they are compared.
PriceBreakdown OrnimoLogic::calculateDetailed(double basePrice, double wageAmount,
                                              double wagePercent, double profitPercent,
                                              double taxPercent, double weight) {
    const double laborPerGram = wageAmount + (wagePercent * basePrice) / 100;
    const double profitPerGram = (profitPercent * (basePrice + laborPerGram)) / 100;
    const double taxPerGram =
        (profitPerGram * taxPercent) / 100 + (laborPerGram * taxPercent) / 100;
    const double totalWithoutTax = ((basePrice + laborPerGram) + profitPerGram) * weight;
    const double totalTax = weight * taxPerGram;
    const double totalWithTax = totalWithoutTax + totalTax;
    return {laborPerGram, taxPerGram, totalWithoutTax, totalTax, totalWithTax};
}
