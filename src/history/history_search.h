#pragma once

#include "history/history_types.h"

#include <QString>
#include <QStringList>

// How the history's search compares texts. Stored texts and typed searches go through the
// same folding, so a name typed with Arabic letter forms, Persian digits or without its
// zero-width non-joiner still finds the estimate.
namespace HistorySearch {

// Persian and Arabic-Indic digits as Latin ones; Arabic yeh, kaf and alef forms as the Persian
// letters; diacritics, tatweel, joiners and direction marks dropped; Latin case folded; runs of
// white space as one space, none at either end.
QString folded(const QString &text);

// The text an estimate is found by: its number, the customer's name and phone (also with the
// phone's digits alone, so "0912 123 4567" is found as 09121234567), and the descriptions.
QString searchText(qint64 number, const EstimateSummary &summary);

// The words of a typed search, folded; an estimate matches when its text holds every one.
QStringList words(const QString &typed);

// The shortest word the trigram index can look up; shorter words are matched by scanning.
inline constexpr qsizetype indexedWordLength = 3;

// An FTS5 query that requires every word as a substring (each quoted as a phrase).
QString matchExpression(const QStringList &indexedWords);

// A LIKE pattern for a substring, with "\" as the escape character.
QString likePattern(const QString &word);

} // namespace HistorySearch
