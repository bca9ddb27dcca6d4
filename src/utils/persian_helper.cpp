#include "utils/persian_helper.h"

#include <QRegularExpression>
#include <cmath>

namespace {
constexpr char16_t persianZero = u'\u06F0';

QString latinDigitsOf(QString text) {
    for (int value = 0; value < 10; ++value)
        text.replace(QChar(persianZero + value), QChar(u'0' + value));
    return text;
}
} // namespace

QString PersianHelper::toPersian(const QString &text) {
    QString result = text;
    for (int value = 0; value < 10; ++value)
        result.replace(QChar(u'0' + value), QChar(persianZero + value));
    return result;
}

const QLocale &PersianHelper::groupingFormatter() {
    static const QLocale formatter = [] {
        // The C locale writes Latin digits with "," groups of three once grouping is on.
        QLocale locale = QLocale::c();
        locale.setNumberOptions(QLocale::DefaultNumberOptions);
        return locale;
    }();
    return formatter;
}

QString PersianHelper::groupedLatin(qint64 value) {
    return groupingFormatter().toString(value);
}

QString PersianHelper::groupedNumberText(double x) {
    const double rounded = std::round(x); // halves away from zero
    // Integers are formatted as integers so every digit up to the 64-bit limit is exact.
    constexpr double twoTo63 = 9223372036854775808.0;
    constexpr double twoTo64 = 18446744073709551616.0;
    QString latin;
    if (rounded >= -twoTo63 && rounded < twoTo63)
        latin = groupedLatin(static_cast<qint64>(rounded));
    else if (rounded >= 0 && rounded < twoTo64)
        latin = groupingFormatter().toString(static_cast<quint64>(rounded));
    else // beyond what callers pass; still grouped rather than undefined
        latin = groupingFormatter().toString(rounded, 'f', 0);
    return toPersian(latin);
}

std::optional<double> PersianHelper::lenientParse(const QString &text) {
    static const QRegularExpression notNumeric(QStringLiteral("[^0-9\u06F0-\u06F9.]"));
    const QString kept = latinDigitsOf(QString(text).remove(notNumeric));
    const qsizetype points = kept.count(u'.');
    if (points > 1 || kept.size() == points)
        return std::nullopt;
    bool ok = false;
    const double value = kept.toDouble(&ok);
    // A number too long for a double reads as no number rather than as infinity.
    if (!ok)
        return std::nullopt;
    return value;
}

double PersianHelper::parseSafe(const QString &text) {
    return lenientParse(text).value_or(0.0);
}
