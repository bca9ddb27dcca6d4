#include "estimate/money.h"

#include "estimate/number_text.h"
#include "utils/persian_helper.h"

#include <cmath>

qint64 Money::rounded(double x) {
    return std::llround(x); // halves away from zero
}

qint64 Money::shown(qint64 rial, Currency currency) {
    if (currency == Currency::Rial)
        return rial;
    // Integer arithmetic: a figure ending in 5 Rial rounds away from zero exactly.
    const qint64 half = rialPerToman / 2;
    return rial >= 0 ? (rial + half) / rialPerToman : -((-rial + half) / rialPerToman);
}

QString Money::unitWord(Currency currency) {
    return ::unitWord(currency == Currency::Toman);
}

QString Money::text(qint64 amount, Currency currency) {
    return PersianHelper::toPersian(PersianHelper::groupedLatin(amount) + QLatin1Char(' ') +
                                    unitWord(currency));
}
