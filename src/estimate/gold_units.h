#pragma once

// The market's units of gold: the 18-karat gram price, the mazaneh and the mesghal.
class GoldUnits {
public:
    // Thousandths of pure gold in 18-karat (new) gold, the purity prices are quoted at.
    static constexpr double gram18Purity = 750;
    // One mesghal in grams.
    static constexpr double gramsPerMesghal = 4.6083;
    // The mazaneh is the price of one mesghal of 705-fineness gold, so a gram of 750 costs
    // mazaneh × 750 / (4.6083 × 705) = mazaneh / 4.3318 as the market rounds the divisor.
    // Held as 43318 ten-thousandths so that whole amounts divide exactly (4.3318 has no exact
    // double): a mazaneh of 43,318,000 gives exactly 10,000,000.
    static constexpr double mazanehDivisorTenThousandths = 43318;

    // The price of a gram of 18-karat gold from a mazaneh, in the same currency.
    static double gram18FromMazaneh(double mazaneh);
    // The mazaneh that an 18-karat gram price stands for, for showing beside it.
    static double mazanehFromGram18(double gram18);
    // A weight in grams as mesghal.
    static double mesghalFromGrams(double grams);
    // A price per gram at one purity as the price per gram at another: divided first, then
    // multiplied, as the calculator converts; a price at its own purity stays exactly as it is.
    static double atPurity(double pricePerGram, double fromPurity, double toPurity);
};
