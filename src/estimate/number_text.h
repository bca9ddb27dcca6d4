#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

// How the calculator writes amounts and purities, and reads back what it stores.

// A Rial amount in the display currency (÷ 10 for Toman), rounded, grouped, Persian digits.
QString priceText(double rial, bool isToman);
// The display currency's unit word: "تومان" or "ریال".
QString unitWord(bool isToman);
// The wage field's label for its mode: "اجرت درصدی", or "اجرت ریالی" / "اجرت تومانی".
QString wageLabel(bool byAmount, bool isToman);
// The display currencies a view offers, Rial first: each {toman, key, label}.
QVariantList currencyChoices();
// priceText, a space and the unit word.
QString moneyText(double rial, bool isToman);
// Whole digits when the purity is integral, else its shortest exact decimal; Persian digits.
QString purityText(double purity);
// The shortest exact decimal, always with a fraction (750 gives ۷۵۰.۰); Persian digits.
QString purityDecimalText(double purity);
// A percentage field's text as stored: Latin digits and its first ".", nothing else.
QString toEn(const QString &text);
// An amount field's text after a currency switch: the value × factor, rounded, grouped,
// Persian digits. An empty text stays empty; an unreadable one gives none, so the field keeps
// what the user typed.
std::optional<QString> convertAmountText(const QString &text, double factor);
