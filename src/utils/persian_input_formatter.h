#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// A number field's content as the text input hands it over.
struct TextFieldValue {
    QString text;
    int selectionStart = 0;
    int selectionEnd = 0;
};

// Rewrites each user edit of a number field: a non-negative number in Persian digits, its
// whole part grouped by thousands, at most one decimal point, the cursor at the end.
class PersianNumberFormatter {
public:
    TextFieldValue formatEditUpdate(const TextFieldValue &oldValue,
                                    const TextFieldValue &newValue) const;

    // Persian and Arabic-Indic digits become Latin; the Arabic decimal separator and the
    // Arabic comma become "."; everything else stays.
    static QString _toEnglishDigits(const QString &text);

private:
    // The shared "#,###" formatter, made once for every edit of every field.
    static const QLocale &_formatter();
    // A whole part in that pattern; none when it exceeds the largest 64-bit integer.
    static std::optional<QString> groupedWholePart(const QString &digits);
};
