#include "estimate/amount_words.h"

#include <QStringList>

namespace {
const QString joiner = QStringLiteral(" و ");

const char16_t *const ones[] = {u"",    u"یک", u"دو",  u"سه",  u"چهار",
                                u"پنج", u"شش", u"هفت", u"هشت", u"نه"};
const char16_t *const teens[] = {u"ده",     u"یازده",  u"دوازده", u"سیزده", u"چهارده",
                                 u"پانزده", u"شانزده", u"هفده",   u"هجده",  u"نوزده"};
const char16_t *const tens[] = {u"",      u"",    u"بیست",  u"سی",    u"چهل",
                                u"پنجاه", u"شصت", u"هفتاد", u"هشتاد", u"نود"};
const char16_t *const hundreds[] = {u"",      u"یکصد", u"دویست", u"سیصد",  u"چهارصد",
                                    u"پانصد", u"ششصد", u"هفتصد", u"هشتصد", u"نهصد"};

// 1 … 999.
QString belowThousand(int n) {
    QStringList parts;
    if (n >= 100)
        parts.append(QString::fromUtf16(hundreds[n / 100]));
    const int rest = n % 100;
    if (rest >= 10 && rest < 20) {
        parts.append(QString::fromUtf16(teens[rest - 10]));
    } else {
        if (rest >= 20)
            parts.append(QString::fromUtf16(tens[rest / 10]));
        if (rest % 10)
            parts.append(QString::fromUtf16(ones[rest % 10]));
    }
    return parts.join(joiner);
}

// 1 … 999,999,999: the millions, the thousands and the rest, each named when not zero.
QString belowBillion(qint64 n) {
    static const struct {
        qint64 size;
        const char16_t *name;
    } scales[] = {{1'000'000, u" میلیون"}, {1'000, u" هزار"}, {1, u""}};
    QStringList parts;
    for (const auto &scale : scales) {
        const int group = int(n / scale.size % 1000);
        if (group)
            parts.append(belowThousand(group) + QString::fromUtf16(scale.name));
    }
    return parts.join(joiner);
}
} // namespace

std::optional<QString> AmountWords::words(qint64 n) {
    if (n < 0 || n > maxAmount)
        return std::nullopt;
    if (n == 0)
        return QStringLiteral("صفر");
    constexpr qint64 billion = 1'000'000'000;
    QStringList parts;
    if (const qint64 billions = n / billion)
        parts.append(belowBillion(billions) + QStringLiteral(" میلیارد"));
    if (const qint64 rest = n % billion)
        parts.append(belowBillion(rest));
    return parts.join(joiner);
}

std::optional<QString> AmountWords::amountText(qint64 amount, Currency currency) {
    if (amount < -maxAmount)
        return std::nullopt;
    const auto text = words(amount < 0 ? -amount : amount);
    if (!text)
        return std::nullopt;
    return *text + QLatin1Char(' ') + Money::unitWord(currency);
}
