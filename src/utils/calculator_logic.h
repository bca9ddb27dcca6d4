#pragma once

// One calculation's figures, all in Rial, in the order the results panel lists them.
struct PriceBreakdown {
    double laborPerGram = 0, taxPerGram = 0, totalWithoutTax = 0, totalTax = 0, totalWithTax = 0;
};

// The price of a piece of gold from the gram price and the jeweller's charges.
class OrnimoLogic {
public:
    // Pure arithmetic in doubles, nothing rounded or checked; the tax falls on the wage and
    // the profit, never on the gold.
    static PriceBreakdown calculateDetailed(double basePrice, double wageAmount, double wagePercent,
                                            double profitPercent, double taxPercent, double weight);
};
