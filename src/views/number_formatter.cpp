#include "views/number_formatter.h"

#include "utils/persian_helper.h"
#include "utils/persian_input_formatter.h"

QVariantMap NumberFormatter::formatEdit(const QString &newText, int cursor) {
    const TextFieldValue result =
        PersianNumberFormatter().formatEditUpdate({}, {newText, cursor, cursor});
    return {{QStringLiteral("text"), result.text}, {QStringLiteral("cursor"), result.selectionEnd}};
}

QString NumberFormatter::emptyText() {
    return PersianHelper::toPersian(QStringLiteral("0"));
}
