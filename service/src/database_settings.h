#pragma once

#include <QString>

// Where the service keeps its data: an SQLite file, or a PostgreSQL server.
struct DatabaseSettings {
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    // The SQLite file's path, or a libpq key=value connection string.
    QString location;

    // A text holding "=" is a PostgreSQL connection string ("host=… dbname=…");
    // anything else is the path of an SQLite file.
    static DatabaseSettings fromText(const QString &text);
    // The SQLite file used when nothing is configured.
    static QString defaultSqlitePath();
};
