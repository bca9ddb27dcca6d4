#include "test_database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

QString serverConnectionString() {
    return qEnvironmentVariable("TAVLO_TEST_PG");
}

// Runs one statement on a short-lived connection; returns the error text or nothing.
QString execute(const QString &statement) {
    const QString name = QUuid::createUuid().toString();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(serverConnectionString());
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(statement))
                error = query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

} // namespace

QString TestDatabase::dropConnections() const {
    return execute(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                  " WHERE application_name = '%1'")
                       .arg(_schema));
}

bool TestDatabase::onPostgres() {
    return !serverConnectionString().isEmpty();
}

TestDatabase::TestDatabase() {
    if (!onPostgres()) {
        _settings = {DatabaseSettings::Kind::Sqlite,
                     _dir.filePath(QStringLiteral("service.sqlite"))};
        return;
    }
    _schema = QStringLiteral("tavlo_test_") + QUuid::createUuid().toString(QUuid::Id128);
    _error = execute(QStringLiteral("CREATE SCHEMA ") + _schema);
    _settings = {DatabaseSettings::Kind::Postgres,
                 serverConnectionString() +
                     QStringLiteral(" options='-csearch_path=%1'").arg(_schema)};
}

TestDatabase::~TestDatabase() {
    if (!_schema.isEmpty())
        execute(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(_schema));
}
