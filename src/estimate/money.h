#pragma once

#include <QString>
#include <QtGlobal>

// The currency an estimate is shown in. Every amount the model holds is in Rial.
enum class Currency { Rial, Toman };

// Whole amounts as an estimate prints them.
//
// Every figure is first rounded to a whole Rial. A Toman page then shows each of those figures
// rounded to a whole Toman (halves away from zero, as the calculator shows Toman), and every
// Toman total is the sum of the Toman figures it adds up, never the Rial total divided by ten.
// Whole Toman rather than Toman with a decimal: shops quote and settle in whole Toman, and the
// amount in words then names a whole number. So a Toman page adds up on its own terms; it may
// differ from the same estimate's Rial page by less than a Toman per figure.
class Money {
public:
    static constexpr qint64 rialPerToman = 10;

    // Rounded to a whole Rial, halves away from zero. |rial| must stay below 2^63.
    static qint64 wholeRial(double rial);
    // A whole-Rial figure in the display currency.
    static qint64 shown(qint64 rial, Currency currency);
    // wholeRial, then shown.
    static qint64 shown(double rial, Currency currency) { return shown(wholeRial(rial), currency); }
    // "ریال" or "تومان".
    static QString unitWord(Currency currency);
    // An amount already in the display currency: "#,###", a space, the unit word, Persian
    // digits ("۱۳۱,۲۴۰,۰۰۰ ریال").
    static QString text(qint64 amount, Currency currency);
};
