#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// One calculation's figures, all in Rial, in the order the results panel lists them.
struct PriceBreakdown {
    Q_GADGET
    QML_VALUE_TYPE(priceBreakdown)
    Q_PROPERTY(double laborPerGram MEMBER laborPerGram)
    Q_PROPERTY(double taxPerGram MEMBER taxPerGram)
    Q_PROPERTY(double totalWithoutTax MEMBER totalWithoutTax)
    Q_PROPERTY(double totalTax MEMBER totalTax)
    Q_PROPERTY(double totalWithTax MEMBER totalWithTax)

public:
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
