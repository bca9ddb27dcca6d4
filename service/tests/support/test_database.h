#pragma once

#include "database_settings.h"

#include <QTemporaryDir>

// A fresh, empty database for one test: a temporary SQLite file, or, when TAVLO_TEST_PG holds
// a libpq connection string, a schema of its own on that PostgreSQL server, dropped afterwards.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // Empty when the database is ready.
    QString error() const { return _error; }
    DatabaseSettings settings() const { return _settings; }
    static bool onPostgres();
    // PostgreSQL only: ends the server side of every connection to this test's schema.
    QString dropConnections() const;

private:
    QTemporaryDir _dir;
    QString _schema;
    QString _error;
    DatabaseSettings _settings;
};
