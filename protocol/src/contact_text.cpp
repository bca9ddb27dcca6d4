#include "protocol/contact_text.h"

namespace {

// How many UTF-16 units the character starting at i takes: two for a surrogate pair.
qsizetype unitsAt(QStringView text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// Whether the character starting at i is one the service refuses.
bool refusedAt(QStringView text, qsizetype i) {
    return text[i].isNull() || (text[i].isSurrogate() && unitsAt(text, i) == 1);
}

} // namespace

namespace ContactText {

qsizetype characterCount(QStringView text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i))
        ++count;
    return count;
}

QStringView firstCharacters(QStringView text, qsizetype limit) {
    qsizetype units = 0;
    for (qsizetype count = 0; units < text.size() && count < limit; ++count)
        units += unitsAt(text, units);
    return text.left(units);
}

bool holdsRefusedCharacter(QStringView text) {
    for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i)) {
        if (refusedAt(text, i))
            return true;
    }
    return false;
}

QString withoutRefusedCharacters(QStringView text) {
    if (!holdsRefusedCharacter(text))
        return text.toString();
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i)) {
        if (!refusedAt(text, i))
            kept += text.mid(i, unitsAt(text, i));
    }
    return kept;
}

} // namespace ContactText
