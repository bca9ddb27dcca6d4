#include "service_store.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace {

// Schema steps, applied in order; step i brings the schema to version i + 1.
// Only the identity column differs between the two databases.
QStringList schemaSteps(DatabaseSettings::Kind kind) {
    const QString identity = kind == DatabaseSettings::Kind::Postgres
                                 ? QStringLiteral("BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY")
                                 : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    return {
        QStringLiteral("CREATE TABLE gold_prices (id %1, rial BIGINT NOT NULL CHECK (rial > 0),"
                       " set_at VARCHAR(32) NOT NULL);"
                       "CREATE TABLE contact_messages (id %1, received_at VARCHAR(32) NOT NULL,"
                       " name TEXT NOT NULL, email TEXT NOT NULL, message TEXT NOT NULL);"
                       "CREATE TABLE request_counts (client VARCHAR(64) NOT NULL,"
                       " endpoint VARCHAR(16) NOT NULL, window_start BIGINT NOT NULL,"
                       " requests INTEGER NOT NULL,"
                       " PRIMARY KEY (client, endpoint, window_start))")
            .arg(identity),
    };
}

// Any two instances may start at once against one PostgreSQL database.
constexpr qint64 migrationLockId = 0x7461766c6f;

QString timeText(const QDateTime &time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime timeFromText(const QString &text) {
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

// Statements that set a new connection up. SQLite: WAL lets several processes read while one
// writes. A durable connection returns from a commit only once it is on disk.
QStringList sessionSetup(DatabaseSettings::Kind kind, bool durable, int timeLimitMs) {
    if (kind == DatabaseSettings::Kind::Postgres) {
        QStringList statements{durable ? QStringLiteral("SET synchronous_commit TO on")
                                       : QStringLiteral("SET synchronous_commit TO off")};
        if (timeLimitMs > 0)
            statements.append(QStringLiteral("SET statement_timeout TO %1").arg(timeLimitMs));
        return statements;
    }
    return {QStringLiteral("PRAGMA journal_mode=WAL"),
            durable ? QStringLiteral("PRAGMA synchronous=FULL")
                    : QStringLiteral("PRAGMA synchronous=NORMAL")};
}

// Creates the folders up to the file's for the owner only, and takes group and other access
// away from an existing database and its -wal and -shm files, whatever the umask: the messages
// hold names and e-mail addresses. Everything goes by path. POSIX advisory locks belong to a
// process and a file, and closing any descriptor of the file drops all of them, so a descriptor
// opened and closed here beside SQLite's would leave this process's connections unlocked: another
// process's connection would then take itself for the last one and delete the write-ahead log
// under them.
QString restrictSqliteLocation(const QFileInfo &file) {
    QStringList missing;
    for (QString folder = file.absolutePath(); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).absolutePath())
        missing.prepend(folder);
    for (const QString &folder : std::as_const(missing)) {
        const QByteArray path = QFile::encodeName(folder);
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            return QStringLiteral("cannot create the folder %1: %2")
                .arg(folder, qt_error_string(errno));
        ::chmod(path.constData(), 0700);
    }
    for (const char *suffix : {"", "-wal", "-shm"}) {
        const QByteArray path = QFile::encodeName(file.absoluteFilePath()) + suffix;
        struct stat status {};
        if (::stat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid() && (status.st_mode & 0077) != 0)
            ::chmod(path.constData(), status.st_mode & 0700);
    }
    return {};
}

// SQLite creates a new database file with its default mode less the umask, and gives the -wal
// and -shm files the database file's mode. The umask is the process's, so connections are
// opened one at a time while it is tight.
std::mutex &sqliteCreationMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

ServiceStore::ServiceStore(QString connectionName, DatabaseSettings settings, int timeLimitMs)
    : _connectionName(std::move(connectionName))
    , _settings(std::move(settings))
    , _kind(_settings.kind)
    , _timeLimitMs(timeLimitMs) {}

ServiceStore::~ServiceStore() {
    for (const QString &name : {_connectionName, countsConnectionName()}) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

QSqlDatabase ServiceStore::database() const {
    return QSqlDatabase::database(_connectionName, false);
}

QString ServiceStore::countsConnectionName() const {
    return _connectionName + QStringLiteral("-counts");
}

QSqlDatabase ServiceStore::countsDatabase() const {
    return QSqlDatabase::database(countsConnectionName(), false);
}

std::unique_ptr<ServiceStore> ServiceStore::open(const DatabaseSettings &settings, QString *error,
                                                 int timeLimitMs) {
    const QString name = QStringLiteral("tavlo-service-") + QUuid::createUuid().toString();
    std::unique_ptr<ServiceStore> store(new ServiceStore(name, settings, timeLimitMs));
    // Request counts go through a connection of their own that does not wait for the disk:
    // losing the last counts in a power cut is harmless.
    if (!store->openConnection(name, true, error) ||
        !store->openConnection(store->countsConnectionName(), false, error))
        return nullptr;
    if (!store->migrate()) {
        *error = QStringLiteral("cannot create or migrate the schema: %1").arg(store->lastError());
        return nullptr;
    }
    return store;
}

bool ServiceStore::openConnection(const QString &name, bool durable, QString *error) {
    const DatabaseSettings &settings = _settings;
    const bool postgres = settings.kind == DatabaseSettings::Kind::Postgres;
    QSqlDatabase db = QSqlDatabase::addDatabase(
        postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
    if (!db.isValid()) {
        *error = QStringLiteral("the Qt SQL driver for %1 is not installed")
                     .arg(postgres ? "PostgreSQL" : "SQLite");
        return false;
    }
    if (postgres) {
        // The whole libpq connection string passes through, with a time limit on connecting
        // unless it names one.
        QString options = settings.location;
        if (_timeLimitMs > 0 && !options.contains(QStringLiteral("connect_timeout")))
            options += QStringLiteral(" connect_timeout=%1").arg(std::max(2, _timeLimitMs / 1000));
        db.setConnectOptions(options);
    } else {
        const QFileInfo file(settings.location);
        if (const QString failure = restrictSqliteLocation(file); !failure.isEmpty()) {
            *error = failure;
            return false;
        }
        db.setDatabaseName(file.absoluteFilePath());
        db.setConnectOptions(
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(_timeLimitMs > 0 ? _timeLimitMs : 10000));
    }
    bool opened = false;
    if (postgres) {
        opened = db.open();
    } else {
        const std::lock_guard lock(sqliteCreationMutex());
        const mode_t previous = ::umask(0077);
        opened = db.open();
        ::umask(previous);
    }
    if (!opened) {
        *error = QStringLiteral("cannot open the database: %1").arg(db.lastError().text());
        return false;
    }
    QSqlQuery query(db);
    for (const QString &statement : sessionSetup(settings.kind, durable, _timeLimitMs)) {
        if (!query.exec(statement)) {
            *error = QStringLiteral("cannot set up the database: %1").arg(query.lastError().text());
            return false;
        }
    }
    return true;
}

bool ServiceStore::fail(const QSqlQuery &query) {
    const QSqlError sqlError = query.lastError();
    _lastError = sqlError.text();
    if (_kind != DatabaseSettings::Kind::Postgres || _migrating)
        return false;
    // The driver does not reconnect by itself: when the server has dropped a connection
    // (a restart, an idle timeout), it is made anew so that the next request works again.
    for (QSqlDatabase db : {database(), countsDatabase()}) {
        if (QSqlQuery probe(db); !probe.exec(QStringLiteral("SELECT 1"))) {
            db.close();
            if (db.open()) {
                for (const QString &statement :
                     sessionSetup(_kind, db.connectionName() == _connectionName, _timeLimitMs))
                    QSqlQuery(db).exec(statement);
            }
        }
    }
    return false;
}

bool ServiceStore::migrate() {
    _migrating = true;
    const auto done = qScopeGuard([this] { _migrating = false; });
    QSqlDatabase db = database();
    QSqlQuery query(db);
    const bool postgres = _kind == DatabaseSettings::Kind::Postgres;
    if (postgres) {
        query.prepare(QStringLiteral("SELECT pg_advisory_lock(?)"));
        query.addBindValue(migrationLockId);
        if (!query.exec())
            return fail(query);
    }
    // SQLite: take the write lock at once, so two starting instances cannot both upgrade.
    const bool begun = postgres ? db.transaction() : query.exec(QStringLiteral("BEGIN IMMEDIATE"));
    bool ok = begun;
    if (!begun)
        fail(query);
    int version = 0;
    if (ok) {
        ok = query.exec(QStringLiteral(
                 "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")) &&
             query.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) && query.next();
        if (ok)
            version = query.value(0).toInt();
        else
            fail(query);
    }
    if (ok && version > schemaVersion) {
        _lastError =
            QStringLiteral("the database has schema version %1, newer than this service's %2")
                .arg(version)
                .arg(schemaVersion);
        ok = false;
    }
    const QStringList steps = schemaSteps(_kind);
    for (int step = version; ok && step < schemaVersion; ++step) {
        for (const QString &statement : steps[step].split(u';')) {
            if (!query.exec(statement)) {
                ok = fail(query);
                break;
            }
        }
        if (ok) {
            query.prepare(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"));
            query.addBindValue(step + 1);
            if (!query.exec())
                ok = fail(query);
        }
    }
    query.finish();
    if (begun) {
        if (ok)
            ok = db.commit();
        else
            db.rollback();
    }
    if (postgres) {
        QSqlQuery unlock(db);
        unlock.prepare(QStringLiteral("SELECT pg_advisory_unlock(?)"));
        unlock.addBindValue(migrationLockId);
        unlock.exec();
    }
    return ok;
}

int ServiceStore::storedSchemaVersion() {
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) || !query.next()) {
        fail(query);
        return -1;
    }
    return query.value(0).toInt();
}

bool ServiceStore::setPrice(qint64 rial, const QDateTime &setAt) {
    QSqlQuery query(database());
    query.prepare(QStringLiteral("INSERT INTO gold_prices (rial, set_at) VALUES (?, ?)"));
    query.addBindValue(rial);
    query.addBindValue(timeText(setAt));
    if (!query.exec())
        return fail(query);
    if (_priceListener)
        _priceListener({rial, setAt.toUTC()});
    return true;
}

bool ServiceStore::checkWritable() {
    // A write that changes nothing still needs the database's write lock and write access.
    QSqlQuery query(database());
    return query.exec(QStringLiteral("DELETE FROM request_counts WHERE window_start < -1")) ||
           fail(query);
}

std::optional<std::optional<PriceRecord>> ServiceStore::latestPrice() {
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(
            QStringLiteral("SELECT rial, set_at FROM gold_prices ORDER BY id DESC LIMIT 1"))) {
        fail(query);
        return std::nullopt;
    }
    if (!query.next())
        return std::optional<PriceRecord>();
    return std::optional<PriceRecord>(
        PriceRecord{query.value(0).toLongLong(), timeFromText(query.value(1).toString())});
}

bool ServiceStore::addMessage(const ContactMessage &message, const QDateTime &receivedAt) {
    QSqlQuery query(database());
    query.prepare(QStringLiteral("INSERT INTO contact_messages (received_at, name, email, message)"
                                 " VALUES (?, ?, ?, ?)"));
    query.addBindValue(timeText(receivedAt));
    query.addBindValue(message.name);
    query.addBindValue(message.email);
    query.addBindValue(message.message);
    return query.exec() || fail(query);
}

bool ServiceStore::addMessages(const QList<std::pair<ContactMessage, QDateTime>> &messages) {
    QSqlDatabase db = database();
    if (!db.transaction()) {
        _lastError = db.lastError().text();
        return false;
    }
    bool ok = true;
    for (qsizetype i = 0; ok && i < messages.size(); ++i)
        ok = addMessage(messages[i].first, messages[i].second);
    if (ok && db.commit())
        return true;
    if (ok)
        _lastError = db.lastError().text();
    db.rollback();
    return false;
}

std::optional<QList<StoredMessage>> ServiceStore::messages() {
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, received_at, name, email, message"
                                   " FROM contact_messages ORDER BY id"))) {
        fail(query);
        return std::nullopt;
    }
    QList<StoredMessage> list;
    while (query.next()) {
        list.append({query.value(0).toLongLong(), timeFromText(query.value(1).toString()),
                     ContactMessage{query.value(2).toString(), query.value(3).toString(),
                                    query.value(4).toString()}});
    }
    return list;
}

bool ServiceStore::forgetRequestsBefore(qint64 windowStart) {
    QSqlQuery query(countsDatabase());
    query.prepare(QStringLiteral("DELETE FROM request_counts WHERE window_start < ?"));
    query.addBindValue(windowStart);
    return query.exec() || fail(query);
}

bool ServiceStore::shareRequestCounts(const QList<RequestCount> &added, qint64 sinceWindowStart,
                                      QList<RequestCount> *totals) {
    QSqlDatabase db = countsDatabase();
    if (!db.transaction()) {
        _lastError = db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    bool ok = query.prepare(QStringLiteral(
        "INSERT INTO request_counts (client, endpoint, window_start, requests) VALUES (?, ?, ?, ?)"
        " ON CONFLICT (client, endpoint, window_start)"
        " DO UPDATE SET requests = request_counts.requests + excluded.requests"));
    for (qsizetype i = 0; ok && i < added.size(); ++i) {
        const RequestCount &count = added[i];
        query.addBindValue(count.client);
        query.addBindValue(count.endpoint);
        query.addBindValue(count.windowStart);
        query.addBindValue(count.requests);
        ok = query.exec();
    }
    if (ok) {
        query.setForwardOnly(true);
        ok = query.prepare(QStringLiteral("SELECT client, endpoint, window_start, requests"
                                          " FROM request_counts WHERE window_start >= ?"));
        query.addBindValue(sinceWindowStart);
        ok = ok && query.exec();
        while (ok && query.next()) {
            totals->append({query.value(0).toString(), query.value(1).toString(),
                            query.value(2).toLongLong(), query.value(3).toInt()});
        }
    }
    if (!ok) {
        fail(query);
        db.rollback();
        return false;
    }
    query.finish();
    if (!db.commit()) {
        _lastError = db.lastError().text();
        return false;
    }
    return true;
}
