#pragma once

#include "history/history_database.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTimeZone>

// A small history to search, filter and print: Persian names written in different ways (a
// zero-width non-joiner, an Arabic yeh, Persian digits), a Latin name, an estimate owed to the
// customer, and times at the edges of Jalali days in Tehran's zone (UTC+03:30, no summer time
// since 2023).
namespace HistoryFixture {

QTimeZone tehran();

// The estimates in the order they are saved (numbers 1, 2, …).
QList<EstimateToSave> estimates();

// A document that names its estimate, as the estimate's own JSON would.
QByteArray document(const QString &tag);

// Saves every estimate of the fixture; fails the calling test on an error.
void saveAll(HistoryDatabase &database);

// `count` generated estimates, one a minute (or `secondsApart`) from `start`, with names, phones,
// pieces and old gold drawn from a fixed seed: real estimates, whose documents open as a kept
// estimate's do.
QList<EstimateToSave> generated(int count, const QDateTime &start, quint32 seed = 7,
                                qint64 secondsApart = 60);

// Reads a small integer with the sqlite3 API on a connection of its own (not through the
// history), such as "PRAGMA user_version"; -1 on failure.
int sqliteInteger(const QString &file, const QString &sql);
// Every row of a query, its columns joined by "|", likewise.
QStringList sqliteRows(const QString &file, const QString &sql);
// Runs statements with the sqlite3 API on a connection of its own; returns the error or empty.
QString sqliteExec(const QString &file, const QString &sql);

} // namespace HistoryFixture
