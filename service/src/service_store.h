#pragma once

#include "contact_message.h"
#include "database_settings.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>

struct PriceRecord {
    qint64 rial = 0; // one gram of 18-karat gold
    QDateTime setAt; // UTC
};

struct StoredMessage {
    qint64 id = 0;
    QDateTime receivedAt; // UTC
    ContactMessage content;
};

// The service's data, in SQLite or PostgreSQL through the same schema and statements.
// Every write is committed before the call returns. Not shared between threads.
class ServiceStore {
public:
    static constexpr int schemaVersion = 1;

    // Opens the database and creates or migrates its schema; nullptr and a message on failure.
    static std::unique_ptr<ServiceStore> open(const DatabaseSettings &settings, QString *error);
    ~ServiceStore();
    ServiceStore(const ServiceStore &) = delete;
    ServiceStore &operator=(const ServiceStore &) = delete;

    bool setPrice(qint64 rial, const QDateTime &setAt);
    // The latest price, std::nullopt inside when none was ever set; no value on a database error.
    std::optional<std::optional<PriceRecord>> latestPrice();

    bool addMessage(const ContactMessage &message, const QDateTime &receivedAt);
    std::optional<QList<StoredMessage>> messages();

    // Counts one more request of a client on an endpoint in the window starting at windowStart
    // (seconds since the epoch) and returns the window's count so far. One atomic statement,
    // so instances sharing a database share their counts.
    std::optional<int> countRequest(const QString &client, const QString &endpoint,
                                    qint64 windowStart);
    // Forgets the counts of windows that started before the given time.
    bool forgetRequestsBefore(qint64 windowStart);

    int storedSchemaVersion();
    // The last error, for the operator; never holds request data.
    QString lastError() const { return _lastError; }

private:
    explicit ServiceStore(QString connectionName, DatabaseSettings::Kind kind);
    bool migrate();
    bool fail(const class QSqlQuery &query);
    static bool openConnection(const QString &name, const DatabaseSettings &settings, bool durable,
                               QString *error);
    QSqlDatabase database() const;
    QString countsConnectionName() const;
    QSqlDatabase countsDatabase() const;

    QString _connectionName;
    DatabaseSettings::Kind _kind;
    QString _lastError;
    bool _migrating = false;
};
