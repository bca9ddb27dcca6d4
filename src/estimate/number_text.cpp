#include "estimate/number_text.h"

#include "utils/persian_helper.h"

#include <QVariantMap>

#include <QLocale>
#include <cmath>

namespace {
QString shortestDecimal(double x) {
    return QString::number(x, 'f', QLocale::FloatingPointShortest);
}
} // namespace

QString priceText(double rial, bool isToman) {
    return PersianHelper::groupedNumberText(isToman ? rial / 10 : rial);
}

QVariantList currencyChoices() {
    const auto unit = [](bool toman) {
        return QVariantMap{
            {QStringLiteral("toman"), toman},
            {QStringLiteral("key"), toman ? QStringLiteral("toman") : QStringLiteral("rial")},
            {QStringLiteral("label"), unitWord(toman)}};
    };
    return {unit(false), unit(true)};
}

QString unitWord(bool isToman) {
    return isToman ? QStringLiteral("تومان") : QStringLiteral("ریال");
}

QString wageLabel(bool byAmount, bool isToman) {
    if (!byAmount)
        return QStringLiteral("اجرت درصدی");
    return isToman ? QStringLiteral("اجرت تومانی") : QStringLiteral("اجرت ریالی");
}

QString moneyText(double rial, bool isToman) {
    return priceText(rial, isToman) + u' ' + unitWord(isToman);
}

QString purityText(double purity) {
    const double value = purity + 0.0; // -0 reads as 0
    const bool whole = std::isfinite(value) && std::trunc(value) == value;
    return PersianHelper::toPersian(whole ? QString::number(value, 'f', 0)
                                          : shortestDecimal(value));
}

QString purityDecimalText(double purity) {
    QString text = shortestDecimal(purity + 0.0);
    if (std::isfinite(purity) && !text.contains(u'.'))
        text += QStringLiteral(".0");
    return PersianHelper::toPersian(text);
}

QString toEn(const QString &text) {
    QString stored;
    bool pointKept = false;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            stored += c;
        } else if (c >= u'\u06F0' && c <= u'\u06F9') {
            stored += QChar(u'0' + (c.unicode() - u'\u06F0'));
        } else if (c == u'.' && !pointKept) {
            // One decimal point survives, so ۷.۵ is stored as 7.5 rather than 75.
            stored += c;
            pointKept = true;
        }
    }
    return stored;
}

std::optional<QString> convertAmountText(const QString &text, double factor) {
    if (text.isEmpty())
        return QString();
    const auto value = PersianHelper::lenientParse(text);
    if (!value)
        return std::nullopt;
    // Past what a double holds the amount has no digits to show: the field keeps its text.
    const double converted = *value * factor;
    if (!std::isfinite(converted))
        return std::nullopt;
    return PersianHelper::groupedNumberText(converted);
}
