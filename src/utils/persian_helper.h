#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// The digit and number rules that every screen shares: Persian digits for what is shown,
// grouped whole numbers, and a forgiving reading of what the user typed.
class PersianHelper {
public:
    // Latin digits become Persian ones; everything else, Arabic-Indic digits included, stays.
    static QString toPersian(const QString &text);
    // x rounded half away from zero, written "#,###" (Latin "," and "-"), in Persian digits.
    static QString groupedNumberText(double x);
    // Keeps Latin digits, Persian digits and "."; reads one decimal number, never negative.
    static std::optional<double> lenientParse(const QString &text);
    // lenientParse, or 0.0 where the text holds no number.
    static double parseSafe(const QString &text);

    // The one "#,###" formatter (Latin digits, "," between groups of three, no fraction),
    // made at its first use and shared by grouped texts and the number field's formatter.
    static const QLocale &groupingFormatter();
    // A whole number in the "#,###" pattern, exact over the whole 64-bit range.
    static QString groupedLatin(qint64 value);
};
