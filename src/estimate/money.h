#pragma once

#include <QString>
#include <QtGlobal>

// The currency an estimate is shown in. Every amount the model holds is in Rial.
enum class Currency { Rial, Toman };

// Whole amounts as an estimate prints them.
//
// Every figure is its exact amount rounded to a whole unit of the currency it is shown in
// (halves away from zero), as the calculator's results are: a Toman figure is rounded from the
// exact amount, not from its whole-Rial figure, so it is the very figure the calculator showed
// in Toman. Where figures add up (a line's parts, an estimate's totals), the total in each
// currency is the sum of that currency's figures, never the Rial total divided by ten. Whole
// Toman rather than Toman with a decimal: shops quote and settle in whole Toman, and the amount
// in words then names a whole number. So a Toman page adds up on its own terms; it may differ
// from the same estimate's Rial page by less than a Toman per figure.
class Money {
public:
    static constexpr qint64 rialPerToman = 10;

    // Rounded to a whole number, halves away from zero. |x| must stay below 2^63.
    static qint64 rounded(double x);
    // Rounded to a whole Rial.
    static qint64 wholeRial(double rial) { return rounded(rial); }
    // A whole-Rial figure in the display currency.
    static qint64 shown(qint64 rial, Currency currency);
    // An exact amount in whole units of the display currency, as the calculator shows it.
    static qint64 shown(double rial, Currency currency) {
        return rounded(currency == Currency::Toman ? rial / rialPerToman : rial);
    }
    // "ریال" or "تومان".
    static QString unitWord(Currency currency);
    // An amount already in the display currency: "#,###", a space, the unit word, Persian
    // digits ("۱۳۱,۲۴۰,۰۰۰ ریال").
    static QString text(qint64 amount, Currency currency);
};
