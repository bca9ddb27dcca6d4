#pragma once

#include <QString>
#include <QStringView>

// How a contact message's texts are counted and which characters they may not hold. The service
// refuses a text that breaks the rule, and the app's form keeps its fields to it, so the app
// never sends what the service would refuse.
namespace ContactText {

// Characters as both sides count them: code points, a surrogate pair being one.
qsizetype characterCount(QStringView text);
// The first `limit` characters of the text, never half a pair.
QStringView firstCharacters(QStringView text, qsizetype limit);

// NUL, which not every database can store, and a surrogate without its partner, which UTF-8
// cannot carry.
bool holdsRefusedCharacter(QStringView text);
QString withoutRefusedCharacters(QStringView text);

} // namespace ContactText
