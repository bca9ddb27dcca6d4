#include "estimate/gold_units.h"

double GoldUnits::gram18FromMazaneh(double mazaneh) {
    return mazaneh * 10000 / mazanehDivisorTenThousandths;
}

double GoldUnits::mazanehFromGram18(double gram18) {
    return gram18 * mazanehDivisorTenThousandths / 10000;
}

double GoldUnits::mesghalFromGrams(double grams) {
    return grams / gramsPerMesghal;
}

double GoldUnits::atPurity(double pricePerGram, double fromPurity, double toPurity) {
    if (fromPurity == toPurity)
        return pricePerGram;
    return pricePerGram / fromPurity * toPurity;
}
