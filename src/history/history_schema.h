#pragma once

#include <QSqlDatabase>
#include <QString>

// The history's schema: a Tavlo history carries this application id in its SQLite header and
// its schema version in user_version. Each step brings the schema one version further; a new
// file goes through every step, an older one through those it lacks, so both end the same.
namespace HistorySchema {

// "TvHi": marks the file as a Tavlo history.
inline constexpr qint32 applicationId = 0x54764869;
inline constexpr int version = 4;

// Brings the schema from `from` (0 for an empty file) to `version`, and marks the file, inside
// the transaction the caller holds. Returns an error detail, or empty.
QString migrate(QSqlDatabase &db, int from);

} // namespace HistorySchema
