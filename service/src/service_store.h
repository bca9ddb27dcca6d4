#pragma once

#include "database_settings.h"

#include "protocol/contact_message.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct PriceRecord {
    qint64 rial = 0; // one gram of 18-karat gold
    QDateTime setAt; // UTC
};

// How many requests one client made to one endpoint in the window starting at windowStart
// (seconds since the epoch).
struct RequestCount {
    QString client;
    QString endpoint;
    qint64 windowStart = 0;
    int requests = 0;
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
    // A new SQLite file is readable by its owner only, in a folder of the owner's only.
    // With a time limit, a statement (or a wait for a lock) that takes longer fails.
    static std::unique_ptr<ServiceStore> open(const DatabaseSettings &settings, QString *error,
                                              int timeLimitMs = 0);
    ~ServiceStore();
    ServiceStore(const ServiceStore &) = delete;
    ServiceStore &operator=(const ServiceStore &) = delete;

    DatabaseSettings settings() const { return _settings; }
    // Fails when the database can be read but not written.
    bool checkWritable();

    bool setPrice(qint64 rial, const QDateTime &setAt);
    // Called after each price this store writes.
    void setPriceListener(std::function<void(const PriceRecord &)> listener) {
        _priceListener = std::move(listener);
    }
    // The latest price, std::nullopt inside when none was ever set; no value on a database error.
    std::optional<std::optional<PriceRecord>> latestPrice();

    bool addMessage(const ContactMessage &message, const QDateTime &receivedAt);
    // Stores all or none of the messages, in one transaction: one wait for the disk for all.
    bool addMessages(const QList<std::pair<ContactMessage, QDateTime>> &messages);
    std::optional<QList<StoredMessage>> messages();

    // Forgets the counts of windows that started before the given time.
    bool forgetRequestsBefore(qint64 windowStart);
    // Adds counts made elsewhere in one transaction, then reads every count of the windows from
    // sinceWindowStart on (all instances' together) into totals.
    bool shareRequestCounts(const QList<RequestCount> &added, qint64 sinceWindowStart,
                            QList<RequestCount> *totals);

    int storedSchemaVersion();
    // The last error, for the operator; never holds request data.
    QString lastError() const { return _lastError; }

private:
    ServiceStore(QString connectionName, DatabaseSettings settings, int timeLimitMs);
    bool migrate();
    bool fail(const class QSqlQuery &query);
    bool openConnection(const QString &name, bool durable, QString *error);
    QSqlDatabase database() const;
    QString countsConnectionName() const;
    QSqlDatabase countsDatabase() const;

    QString _connectionName;
    DatabaseSettings _settings;
    DatabaseSettings::Kind _kind;
    int _timeLimitMs;
    std::function<void(const PriceRecord &)> _priceListener;
    QString _lastError;
    bool _migrating = false;
};
