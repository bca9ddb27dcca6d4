#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

struct sqlite3;

// Everything the app does to a SQLite file other than through SQLite: modes and renames, all by
// path. POSIX advisory locks belong to a process and a file, and closing any descriptor of the
// file drops all of them; a descriptor opened and closed here beside SQLite's would leave this
// process's connections unlocked, and another process (a second copy of the app, the sqlite3
// shell) could then delete the write-ahead log under them. So no descriptor of a live database
// is ever opened here.
namespace SqliteFile {

// Creates the folders up to the file's for the owner only (0700), and takes group and other
// access away from the file and its -wal and -shm files when they are this user's. Returns an
// error detail, or empty.
QString restrictLocation(const QString &file);

// Opens a configured QSQLITE connection while the process's umask is 0077, so that the files
// SQLite creates (the database, then its -wal and -shm with the database's mode) are the
// owner's only. Connections are opened one at a time, since the umask is the process's.
bool openPrivately(QSqlDatabase &db);

// Opens (or creates) a file that is no live history, such as a backup being written, with
// sqlite3_open_v2 under the same umask. Returns SQLite's result code; *connection is set even
// on failure and must be closed.
int openFilePrivately(const QString &file, int flags, sqlite3 **connection);

// Renames the file, and its -wal and -shm files when present, to "<file>.unreadable-<UTC time>"
// (with a counter when that name is taken), never deleting anything. Returns the new name of
// the database file, or empty when it could not be moved.
QString moveAside(const QString &file, const QDateTime &now);

// The connection's SQLite handle, for what Qt SQL does not offer (the backup API, error codes).
sqlite3 *handle(const QSqlDatabase &db);

// The primary SQLite result code of a failure on the connection (SQLITE_BUSY, SQLITE_CORRUPT…).
int errorCode(const QSqlError &error, const QSqlDatabase &db);

} // namespace SqliteFile
