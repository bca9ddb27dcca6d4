#include "utils/number_formatter_qml.h"

#include "utils/number_text.h"
#include "utils/persian_helper.h"
#include "utils/persian_input_formatter.h"

QString NumberFormatter::format(const QString &newText) {
    const int end = int(newText.size());
    return PersianNumberFormatter().formatEditUpdate({}, {newText, end, end}).text;
}

QVariantMap NumberFormatter::formatEdit(const QString &newText, int cursor) {
    const TextFieldValue result =
        PersianNumberFormatter().formatEditUpdate({}, {newText, cursor, cursor});
    return {{QStringLiteral("text"), result.text}, {QStringLiteral("cursor"), result.selectionEnd}};
}

QString NumberFormatter::toPersian(const QString &text) {
    return PersianHelper::toPersian(text);
}

QString NumberFormatter::groupedNumberText(double x) {
    return PersianHelper::groupedNumberText(x);
}

QString NumberFormatter::priceText(double rial, bool isToman) {
    return ::priceText(rial, isToman);
}

QString NumberFormatter::moneyText(double rial, bool isToman) {
    return ::moneyText(rial, isToman);
}

QString NumberFormatter::purityText(double purity) {
    return ::purityText(purity);
}
