#include "utils/persian_input_formatter.h"

#include "utils/persian_helper.h"

#include <QRegularExpression>

namespace {
TextFieldValue cursorAtEnd(const QString &text) {
    const int end = int(text.size());
    return {text, end, end};
}

// A number field never holds a negative amount, not even an edit left as typed.
TextFieldValue withoutMinusSigns(const TextFieldValue &value) {
    TextFieldValue kept;
    for (qsizetype i = 0; i < value.text.size(); ++i) {
        const QChar c = value.text.at(i);
        if (c == u'-' || c == u'\u2212') {
            kept.selectionStart -= i < value.selectionStart ? 1 : 0;
            kept.selectionEnd -= i < value.selectionEnd ? 1 : 0;
            continue;
        }
        kept.text += c;
    }
    kept.selectionStart += value.selectionStart;
    kept.selectionEnd += value.selectionEnd;
    return kept;
}
} // namespace

const QLocale &PersianNumberFormatter::_formatter() {
    return PersianHelper::groupingFormatter();
}

std::optional<QString> PersianNumberFormatter::groupedWholePart(const QString &digits) {
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok); // exact: never through a double
    if (!ok)
        return std::nullopt;
    return _formatter().toString(value);
}

QString PersianNumberFormatter::_toEnglishDigits(const QString &text) {
    // Two passes of eleven: Persian digits then the Arabic decimal separator, Arabic-Indic
    // digits then the Arabic comma. Both keyboards' decimal marks mean a point here.
    struct Pass {
        char16_t zero;
        char16_t decimalMark;
    };
    static constexpr Pass passes[] = {{u'\u06F0', u'\u066B'}, {u'\u0660', u'\u060C'}};
    QString result = text;
    for (const Pass &pass : passes) {
        for (int value = 0; value < 10; ++value)
            result.replace(QChar(pass.zero + value), QChar(u'0' + value));
        result.replace(QChar(pass.decimalMark), QChar(u'.'));
    }
    return result;
}

TextFieldValue PersianNumberFormatter::formatEditUpdate(const TextFieldValue &,
                                                        const TextFieldValue &newValue) const {
    if (newValue.text.isEmpty())
        return newValue;

    static const QRegularExpression notNumeric(QStringLiteral("[^0-9.]"));
    const QString t = _toEnglishDigits(newValue.text).remove(notNumeric);
    if (t.isEmpty())
        return {};

    QString result;
    if (t.contains(u'.')) {
        const QStringList pieces = t.split(u'.');
        QString whole = pieces.at(0);
        if (!whole.isEmpty()) {
            const auto grouped = groupedWholePart(whole);
            if (!grouped)
                return withoutMinusSigns(newValue); // too large to group: stands as typed
            whole = *grouped;
        }
        // The fraction is kept as typed; a trailing point drops whatever followed a first one.
        result = t.endsWith(u'.') ? whole + u'.' : whole + u'.' + pieces.at(1);
    } else {
        const auto grouped = groupedWholePart(t);
        if (!grouped)
            return withoutMinusSigns(newValue);
        result = *grouped;
    }
    return cursorAtEnd(PersianHelper::toPersian(result));
}
