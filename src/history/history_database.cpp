#include "history/history_database.h"

#include "history/history_csv.h"
#include "history/history_schema.h"
#include "history/history_search.h"
#include "history/sqlite_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>

namespace {

using Kind = HistoryReport::Kind;

// A deletion stays undoable this long at most; what a crashed or closed app left deleted
// longer ago is removed when the history is next opened.
constexpr qint64 undoKeptMs = 10 * 60 * 1000;

const QString movedAsideText = QStringLiteral(
    "پرونده\u200Cی تاریخچه خوانا نبود؛ کنار گذاشته شد و تاریخچه\u200Cای تازه آغاز شد.");
const QString futureVersionText =
    QStringLiteral("تاریخچه با نسخه\u200Cای تازه\u200Cتر از تاولو ساخته شده است؛"
                   " تا به\u200Cروزرسانی برنامه، تاریخچه در دسترس نیست.");
const QString lockedText =
    QStringLiteral("برنامه\u200Cی دیگری تاریخچه را قفل کرده است؛ فعلاً تاریخچه در دسترس نیست.");
const QString saveFailedText = QStringLiteral("برآورد ذخیره نشد.");
const QString readFailedText = QStringLiteral("تاریخچه خوانده نشد.");
const QString changeFailedText = QStringLiteral("تاریخچه تغییر نکرد.");
const QString notFoundText = QStringLiteral("این برآورد در تاریخچه نیست.");
const QString exportFailedText = QStringLiteral("پرونده\u200Cی خروجی نوشته نشد.");
const QString backupFailedText = QStringLiteral("پشتیبان ساخته نشد.");
const QString backupOntoHistoryText =
    QStringLiteral("پشتیبان را نمی\u200Cتوان روی خود تاریخچه نوشت.");
const QString restoreUnreadableText = QStringLiteral("این پرونده خوانا نیست؛ چیزی جایگزین نشد.");
const QString restoreForeignText =
    QStringLiteral("این پرونده پشتیبان تاریخچه\u200Cی تاولو نیست؛ چیزی جایگزین نشد.");
const QString restoreFutureText = QStringLiteral(
    "این پشتیبان را نسخه\u200Cای تازه\u200Cتر از تاولو ساخته است؛ چیزی جایگزین نشد.");
const QString restoreFailedText = QStringLiteral("بازگردانی انجام نشد؛ چیزی جایگزین نشد.");

QDateTime utcFromMs(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

QVariant optionalMs(const std::optional<QDateTime> &time) {
    return time ? QVariant(time->toMSecsSinceEpoch()) : QVariant(QMetaType(QMetaType::LongLong));
}

// Qt SQL binds a null QString as NULL; the text columns hold an empty text instead.
QVariant text(const QString &value) {
    return value.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(value);
}

bool validUtf8(const QByteArray &bytes) {
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

HistoryRow rowFrom(const QSqlQuery &query) {
    HistoryRow row;
    row.number = query.value(0).toLongLong();
    row.createdAt = utcFromMs(query.value(1).toLongLong());
    row.summary.customerName = query.value(2).toString();
    row.summary.customerPhone = query.value(3).toString();
    row.summary.descriptions = query.value(4).toString();
    row.summary.totalRial = query.value(5).toLongLong();
    row.summary.dueRial = query.value(6).toLongLong();
    return row;
}

const QString rowColumns =
    QStringLiteral("number, created_at, customer_name, customer_phone, descriptions,"
                   " total_rial, due_rial");

// The statements of a page: newest first, every search word as a substring (through the
// trigram index for words it can look up, by scanning for shorter ones), within the dates,
// after the last row shown.
QString pageStatement(const QStringList &indexed, const QStringList &scanned,
                      const HistoryQuery &query) {
    QString sql = QStringLiteral("SELECT ") + rowColumns +
                  QStringLiteral(" FROM estimates WHERE deleted_at IS NULL");
    if (!indexed.isEmpty())
        sql += QStringLiteral(
            " AND number IN (SELECT rowid FROM estimates_search WHERE estimates_search MATCH ?)");
    for (qsizetype i = 0; i < scanned.size(); ++i)
        sql += QStringLiteral(" AND search_text LIKE ? ESCAPE '\\'");
    if (query.from)
        sql += QStringLiteral(" AND created_at >= ?");
    if (query.to)
        sql += QStringLiteral(" AND created_at < ?");
    if (query.before)
        sql += QStringLiteral(" AND number < ?");
    return sql + QStringLiteral(" ORDER BY number DESC LIMIT ?");
}

// A file that SQLite opens and this code checks, read-only: a backup offered for restore.
struct CandidateCheck {
    QString refusal; // Persian, empty when it is a Tavlo history this version can take
    QString detail;
    int version = 0;
};

CandidateCheck checkCandidate(sqlite3 *candidate) {
    const auto integer = [candidate](const char *sql, int *value) {
        sqlite3_stmt *statement = nullptr;
        int rc = sqlite3_prepare_v2(candidate, sql, -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW)
                *value = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
        return rc == SQLITE_ROW;
    };
    int applicationId = 0;
    int version = 0;
    if (!integer("PRAGMA application_id", &applicationId) ||
        !integer("PRAGMA user_version", &version))
        return {restoreUnreadableText, QString::fromUtf8(sqlite3_errmsg(candidate))};
    if (applicationId != HistorySchema::applicationId || version < 1)
        return {restoreForeignText,
                QStringLiteral("application id %1, version %2").arg(applicationId).arg(version)};
    if (version > HistorySchema::version)
        return {restoreFutureText, QStringLiteral("schema version %1").arg(version)};
    sqlite3_stmt *check = nullptr;
    QString verdict;
    if (sqlite3_prepare_v2(candidate, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
        verdict = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)));
    sqlite3_finalize(check);
    if (verdict != QStringLiteral("ok"))
        return {restoreUnreadableText, QStringLiteral("quick_check: ") + verdict};
    return {{}, {}, version};
}

bool sameFile(const QString &a, const QString &b) {
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

HistoryDatabase::HistoryDatabase(QString path)
    : HistoryDatabase(std::move(path), Options{}) {}

HistoryDatabase::HistoryDatabase(QString path, Options options)
    : _path(QFileInfo(path).absoluteFilePath())
    , _options(std::move(options))
    , _connectionName(QStringLiteral("tavlo-history-") +
                      QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

HistoryDatabase::~HistoryDatabase() {
    close();
}

QString HistoryDatabase::unavailableText() {
    return QStringLiteral("تاریخچه باز نشد؛ برنامه بدون تاریخچه کار می\u200Cکند.");
}

QString HistoryDatabase::readOnlyText() {
    return QStringLiteral("تاریخچه فقط خواندنی است؛ برآوردهای تازه ذخیره نمی\u200Cشوند.");
}

QSqlDatabase HistoryDatabase::database() const {
    return QSqlDatabase::database(_connectionName, false);
}

void HistoryDatabase::close() {
    if (!QSqlDatabase::contains(_connectionName))
        return;
    database().close();
    QSqlDatabase::removeDatabase(_connectionName);
}

HistoryReport HistoryDatabase::setReport(Kind kind, QString message, QString detail) {
    _report = {kind, std::move(message), std::move(detail), {}};
    if (!_report.canRead())
        close();
    return _report;
}

std::optional<HistoryReport> HistoryDatabase::takeNewReport() {
    return std::exchange(_newReport, std::nullopt);
}

// --- opening ----------------------------------------------------------------------------

HistoryDatabase::Attempt HistoryDatabase::classify(const QSqlError &error, const QString &what) {
    const QString detail = what + QStringLiteral(": ") + error.text();
    switch (SqliteFile::errorCode(error, database())) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return {Outcome::Unreadable, detail};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {Outcome::Locked, detail};
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return {Outcome::TryReadOnly, detail};
    default:
        return {Outcome::Failed, detail};
    }
}

HistoryDatabase::Attempt HistoryDatabase::attemptOpen(bool readOnly) {
    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connectionName);
    if (!db.isValid())
        return {Outcome::Failed, QStringLiteral("the Qt SQL driver for SQLite is not installed")};
    db.setDatabaseName(_path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(_options.busyTimeoutMs);
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!SqliteFile::openPrivately(db))
        return classify(db.lastError(), QStringLiteral("open"));

    // What the file is, read before anything is written to it: a newer Tavlo's history or
    // another program's database must stay exactly as it is.
    QSqlQuery query(db);
    const auto number = [&query](const QString &sql) -> std::optional<qint64> {
        if (!query.exec(sql) || !query.next())
            return std::nullopt;
        return query.value(0).toLongLong();
    };
    const auto applicationId = number(QStringLiteral("PRAGMA application_id"));
    const auto userVersion =
        applicationId ? number(QStringLiteral("PRAGMA user_version")) : std::nullopt;
    const auto tables =
        userVersion ? number(QStringLiteral("SELECT count(*) FROM sqlite_master")) : std::nullopt;
    if (!tables)
        return classify(query.lastError(), QStringLiteral("reading the header"));
    int version = int(*userVersion);
    const bool empty = *applicationId == 0 && *tables == 0;
    if (!empty && (*applicationId != HistorySchema::applicationId || version < 1)) {
        return {Outcome::Unreadable,
                QStringLiteral("not a Tavlo history (application id %1, version %2)")
                    .arg(*applicationId)
                    .arg(version)};
    }
    if (version > HistorySchema::version)
        return {Outcome::Future, QStringLiteral("schema version %1, newer than %2")
                                     .arg(version)
                                     .arg(HistorySchema::version)};

    sqlite3 *connection = SqliteFile::handle(db);
    const bool writable = !readOnly && connection && sqlite3_db_readonly(connection, "main") == 0;
    if (writable) {
        if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next())
            return classify(query.lastError(), QStringLiteral("switching to WAL"));
        if (!query.exec(QStringLiteral("PRAGMA synchronous=FULL")))
            return classify(query.lastError(), QStringLiteral("setting synchronous"));
    }
    if (version < HistorySchema::version) {
        if (!writable)
            return {Outcome::Failed,
                    QStringLiteral("schema version %1 cannot be upgraded read-only").arg(version)};
        // The write lock first, then the version again: another copy of the app may have
        // upgraded the file meanwhile.
        if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return classify(query.lastError(), QStringLiteral("locking for the upgrade"));
        auto guard = qScopeGuard([&query] { query.exec(QStringLiteral("ROLLBACK")); });
        const auto current = number(QStringLiteral("PRAGMA user_version"));
        if (!current)
            return classify(query.lastError(), QStringLiteral("reading the version"));
        if (*current < HistorySchema::version) {
            if (const QString failure = HistorySchema::migrate(db, int(*current));
                !failure.isEmpty())
                return classify(QSqlError(), failure);
        }
        if (!query.exec(QStringLiteral("COMMIT")))
            return classify(query.lastError(), QStringLiteral("committing the upgrade"));
        guard.dismiss();
    }
    // A first read of each table finds a file whose header survived but whose pages did not.
    for (const QString &probe : {QStringLiteral("SELECT max(number) FROM estimates"),
                                 QStringLiteral("SELECT max(number) FROM estimate_documents"),
                                 QStringLiteral("SELECT rowid FROM estimates_search WHERE "
                                                "estimates_search MATCH '\"tavlo\"' LIMIT 1"),
                                 QStringLiteral("SELECT max(id) FROM received_prices")}) {
        if (!query.exec(probe))
            return classify(query.lastError(), QStringLiteral("reading the tables"));
    }
    if (!writable)
        return {Outcome::UsableReadOnly, {}, version};
    return {empty ? Outcome::Empty : Outcome::Usable, {}, version};
}

HistoryReport HistoryDatabase::open() {
    _newReport.reset();
    if (const QString failure = SqliteFile::restrictLocation(_path); !failure.isEmpty())
        return setReport(Kind::Unavailable, unavailableText(), failure);
    Attempt attempt = attemptOpen(false);
    if (attempt.outcome == Outcome::TryReadOnly) {
        Attempt reading = attemptOpen(true);
        if (reading.outcome == Outcome::TryReadOnly)
            reading.outcome = Outcome::Failed;
        reading.detail = attempt.detail + QStringLiteral("; read-only: ") + reading.detail;
        attempt = reading;
    }
    switch (attempt.outcome) {
    case Outcome::Usable:
    case Outcome::Empty:
        setReport(attempt.outcome == Outcome::Empty ? Kind::Created : Kind::Opened, {});
        purgeDeletedBefore(now().addMSecs(-undoKeptMs));
        return _report;
    case Outcome::UsableReadOnly:
        return setReport(Kind::ReadOnly, readOnlyText(), attempt.detail);
    case Outcome::Unreadable:
        return recover(attempt.detail);
    case Outcome::Future:
        return setReport(Kind::FutureVersion, futureVersionText, attempt.detail);
    case Outcome::Locked:
        return setReport(Kind::Locked, lockedText, attempt.detail);
    case Outcome::TryReadOnly:
    case Outcome::Failed:
        break;
    }
    return setReport(Kind::Unavailable, unavailableText(), attempt.detail);
}

// The file cannot be read as a history: it is kept under another name, never deleted, and a
// fresh history takes its place.
HistoryReport HistoryDatabase::recover(const QString &detail) {
    close();
    const QString movedTo = SqliteFile::moveAside(_path, now());
    if (movedTo.isEmpty())
        return setReport(Kind::Unavailable, unavailableText(),
                         detail + QStringLiteral("; not moved aside"));
    const Attempt fresh = attemptOpen(false);
    if (fresh.outcome != Outcome::Empty && fresh.outcome != Outcome::Usable)
        return setReport(Kind::Unavailable, unavailableText(),
                         detail + QStringLiteral("; ") + fresh.detail);
    setReport(Kind::MovedAside, movedAsideText, detail);
    _report.movedTo = movedTo;
    return _report;
}

// --- working ----------------------------------------------------------------------------

template <typename T>
HistoryResult<T> HistoryDatabase::failed(const QSqlQuery &query, const QString &text) {
    const QSqlError error = query.lastError();
    const int code = SqliteFile::errorCode(error, database());
    rollback();
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        _damage = error.text();
    return HistoryResult<T>::failure(text, error.text());
}

bool HistoryDatabase::begin(QSqlQuery &query) {
    // The write lock at once: a transaction that read first could not take it later if another
    // copy of the app wrote in between.
    return query.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

void HistoryDatabase::rollback() {
    sqlite3 *connection = SqliteFile::handle(database());
    if (connection && sqlite3_get_autocommit(connection) == 0)
        QSqlQuery(database()).exec(QStringLiteral("ROLLBACK"));
}

template <typename F> auto HistoryDatabase::guarded(F &&operation) {
    auto result = operation();
    if (_damage) {
        _newReport = recover(*_damage);
        _damage.reset();
    }
    return result;
}

// One estimate, inside the caller's write transaction.
HistoryResult<SavedEstimate> HistoryDatabase::insert(QSqlQuery &query,
                                                     const EstimateToSave &estimate) {
    using Result = HistoryResult<SavedEstimate>;
    if (!validUtf8(estimate.document))
        return Result::failure(saveFailedText, QStringLiteral("the document is not UTF-8"));
    // The next number is read under the write lock, so it is this estimate's alone; the
    // counter only grows, so a number is never given again.
    if (!query.exec(QStringLiteral(
            "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name ="
            " 'estimates'), 0), coalesce((SELECT max(number) FROM estimates), 0))")) ||
        !query.next())
        return failed<SavedEstimate>(query, saveFailedText);
    const qint64 number = query.value(0).toLongLong() + 1;
    const QDateTime createdAt = (estimate.createdAt.isValid() ? estimate.createdAt : now()).toUTC();
    const EstimateSummary &summary = estimate.summary;
    query.prepare(
        QStringLiteral("INSERT INTO estimates (number, created_at, customer_name, customer_phone,"
                       " descriptions, total_rial, due_rial, search_text)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant &value :
         {QVariant(number), QVariant(createdAt.toMSecsSinceEpoch()), text(summary.customerName),
          text(summary.customerPhone), text(summary.descriptions), QVariant(summary.totalRial),
          QVariant(summary.dueRial), QVariant(HistorySearch::searchText(number, summary))})
        query.addBindValue(value);
    if (!query.exec())
        return failed<SavedEstimate>(query, saveFailedText);
    query.prepare(
        QStringLiteral("INSERT INTO estimate_documents (number, document) VALUES (?, ?)"));
    query.addBindValue(number);
    query.addBindValue(text(QString::fromUtf8(estimate.document)));
    if (!query.exec())
        return failed<SavedEstimate>(query, saveFailedText);
    return {SavedEstimate{number, createdAt}, {}, {}};
}

HistoryResult<QList<SavedEstimate>>
HistoryDatabase::saveAll(const QList<EstimateToSave> &estimates) {
    using Result = HistoryResult<QList<SavedEstimate>>;
    if (!_report.canWrite())
        return Result::failure(_report.canRead() ? readOnlyText() : unavailableText(),
                               _report.detail);
    return guarded([&]() -> Result {
        QSqlQuery query(database());
        if (!begin(query))
            return failed<QList<SavedEstimate>>(query, saveFailedText);
        QList<SavedEstimate> saved;
        saved.reserve(estimates.size());
        for (const EstimateToSave &estimate : estimates) {
            auto one = insert(query, estimate);
            if (!one.ok()) {
                rollback();
                return Result::failure(one.error, one.detail);
            }
            saved.append(*one.value);
        }
        if (!query.exec(QStringLiteral("COMMIT")))
            return failed<QList<SavedEstimate>>(query, saveFailedText);
        return {std::move(saved), {}, {}};
    });
}

HistoryResult<SavedEstimate> HistoryDatabase::save(const EstimateToSave &estimate) {
    const auto saved = saveAll({estimate});
    if (!saved.ok())
        return HistoryResult<SavedEstimate>::failure(saved.error, saved.detail);
    return {saved.value->constFirst(), {}, {}};
}

HistoryResult<QList<HistoryRow>> HistoryDatabase::page(const HistoryQuery &request) {
    using Result = HistoryResult<QList<HistoryRow>>;
    if (!_report.canRead())
        return Result::failure(unavailableText(), _report.detail);
    return guarded([&]() -> Result {
        QStringList indexed;
        QStringList scanned;
        for (const QString &word : HistorySearch::words(request.search)) {
            (word.toUcs4().size() >= HistorySearch::indexedWordLength ? indexed : scanned)
                .append(word);
        }
        QSqlQuery query(database());
        query.setForwardOnly(true);
        query.prepare(pageStatement(indexed, scanned, request));
        if (!indexed.isEmpty())
            query.addBindValue(HistorySearch::matchExpression(indexed));
        for (const QString &word : std::as_const(scanned))
            query.addBindValue(HistorySearch::likePattern(word));
        if (request.from)
            query.addBindValue(request.from->toMSecsSinceEpoch());
        if (request.to)
            query.addBindValue(request.to->toMSecsSinceEpoch());
        if (request.before)
            query.addBindValue(*request.before);
        query.addBindValue(request.limit);
        if (!query.exec())
            return failed<QList<HistoryRow>>(query, readFailedText);
        QList<HistoryRow> rows;
        rows.reserve(request.limit);
        while (query.next())
            rows.append(rowFrom(query));
        if (query.lastError().isValid())
            return failed<QList<HistoryRow>>(query, readFailedText);
        return {std::move(rows), {}, {}};
    });
}

HistoryResult<StoredEstimate> HistoryDatabase::estimate(qint64 number) {
    using Result = HistoryResult<StoredEstimate>;
    if (!_report.canRead())
        return Result::failure(unavailableText(), _report.detail);
    return guarded([&]() -> Result {
        QSqlQuery query(database());
        query.prepare(
            QStringLiteral("SELECT e.number, e.created_at, e.customer_name, e.customer_phone,"
                           " e.descriptions, e.total_rial, e.due_rial, d.document"
                           " FROM estimates e JOIN estimate_documents d ON d.number = e.number"
                           " WHERE e.number = ? AND e.deleted_at IS NULL"));
        query.addBindValue(number);
        if (!query.exec())
            return failed<StoredEstimate>(query, readFailedText);
        if (!query.next()) {
            if (query.lastError().isValid())
                return failed<StoredEstimate>(query, readFailedText);
            return Result::failure(notFoundText, QStringLiteral("no estimate %1").arg(number));
        }
        return {StoredEstimate{rowFrom(query), query.value(7).toString().toUtf8()}, {}, {}};
    });
}

HistoryStatus HistoryDatabase::setDeleted(qint64 number, bool deleted) {
    if (!_report.canWrite())
        return HistoryStatus::failure(_report.canRead() ? readOnlyText() : unavailableText());
    return guarded([&]() -> HistoryStatus {
        QSqlQuery query(database());
        query.prepare(
            deleted
                ? QStringLiteral("UPDATE estimates SET deleted_at = ?"
                                 " WHERE number = ? AND deleted_at IS NULL")
                : QStringLiteral("UPDATE estimates SET deleted_at = NULL"
                                 " WHERE ? IS NOT NULL AND number = ? AND deleted_at IS NOT NULL"));
        query.addBindValue(now().toMSecsSinceEpoch());
        query.addBindValue(number);
        if (!query.exec())
            return failed<Success>(query, changeFailedText);
        if (query.numRowsAffected() != 1)
            return HistoryStatus::failure(notFoundText,
                                          QStringLiteral("no estimate %1 to change").arg(number));
        return {Success{}, {}, {}};
    });
}

HistoryStatus HistoryDatabase::purge(qint64 number) {
    if (!_report.canWrite())
        return HistoryStatus::failure(_report.canRead() ? readOnlyText() : unavailableText());
    return guarded([&]() -> HistoryStatus {
        QSqlQuery query(database());
        if (!begin(query))
            return failed<Success>(query, changeFailedText);
        for (const QString &sql :
             {QStringLiteral(
                  "DELETE FROM estimate_documents WHERE number IN"
                  " (SELECT number FROM estimates WHERE number = ? AND deleted_at IS NOT NULL)"),
              QStringLiteral(
                  "DELETE FROM estimates WHERE number = ? AND deleted_at IS NOT NULL")}) {
            query.prepare(sql);
            query.addBindValue(number);
            if (!query.exec())
                return failed<Success>(query, changeFailedText);
        }
        if (!query.exec(QStringLiteral("COMMIT")))
            return failed<Success>(query, changeFailedText);
        return {Success{}, {}, {}};
    });
}

HistoryStatus HistoryDatabase::purgeDeletedBefore(const QDateTime &before) {
    if (!_report.canWrite())
        return HistoryStatus::failure(_report.canRead() ? readOnlyText() : unavailableText());
    return guarded([&]() -> HistoryStatus {
        QSqlQuery query(database());
        if (!begin(query))
            return failed<Success>(query, changeFailedText);
        for (const QString &sql :
             {QStringLiteral("DELETE FROM estimate_documents WHERE number IN"
                             " (SELECT number FROM estimates WHERE deleted_at < ?)"),
              QStringLiteral("DELETE FROM estimates WHERE deleted_at < ?")}) {
            query.prepare(sql);
            query.addBindValue(before.toMSecsSinceEpoch());
            if (!query.exec())
                return failed<Success>(query, changeFailedText);
        }
        if (!query.exec(QStringLiteral("COMMIT")))
            return failed<Success>(query, changeFailedText);
        return {Success{}, {}, {}};
    });
}

HistoryResult<SavedEstimate> HistoryDatabase::duplicate(qint64 number) {
    const HistoryResult<StoredEstimate> original = estimate(number);
    if (!original.ok())
        return HistoryResult<SavedEstimate>::failure(original.error, original.detail);
    return save({original.value->document, original.value->row.summary, {}});
}

// --- out of the store -------------------------------------------------------------------

HistoryResult<QByteArray> HistoryDatabase::csv(const std::optional<QDateTime> &from,
                                               const std::optional<QDateTime> &to,
                                               const QTimeZone &zone) {
    using Result = HistoryResult<QByteArray>;
    if (!_report.canRead())
        return Result::failure(unavailableText(), _report.detail);
    return guarded([&]() -> Result {
        QString sql = QStringLiteral("SELECT ") + rowColumns +
                      QStringLiteral(" FROM estimates WHERE deleted_at IS NULL");
        if (from)
            sql += QStringLiteral(" AND created_at >= ?");
        if (to)
            sql += QStringLiteral(" AND created_at < ?");
        QSqlQuery query(database());
        query.setForwardOnly(true);
        query.prepare(sql + QStringLiteral(" ORDER BY number"));
        if (from)
            query.addBindValue(from->toMSecsSinceEpoch());
        if (to)
            query.addBindValue(to->toMSecsSinceEpoch());
        if (!query.exec())
            return failed<QByteArray>(query, exportFailedText);
        QByteArray out = HistoryCsv::header();
        while (query.next())
            out += HistoryCsv::line(rowFrom(query), zone);
        if (query.lastError().isValid())
            return failed<QByteArray>(query, exportFailedText);
        return {std::move(out), {}, {}};
    });
}

HistoryStatus HistoryDatabase::exportCsv(const QString &file, const std::optional<QDateTime> &from,
                                         const std::optional<QDateTime> &to,
                                         const QTimeZone &zone) {
    const HistoryResult<QByteArray> bytes = csv(from, to, zone);
    if (!bytes.ok())
        return HistoryStatus::failure(bytes.error, bytes.detail);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(*bytes.value) != bytes.value->size() ||
        !out.commit())
        return HistoryStatus::failure(exportFailedText, out.errorString());
    return {Success{}, {}, {}};
}

HistoryStatus HistoryDatabase::backup(const QString &file) {
    if (!_report.canRead())
        return HistoryStatus::failure(unavailableText(), _report.detail);
    const QString target = QFileInfo(file).absoluteFilePath();
    for (const char *suffix : {"", "-wal", "-shm"}) {
        if (target == _path + QLatin1String(suffix) ||
            sameFile(target, _path + QLatin1String(suffix)))
            return HistoryStatus::failure(backupOntoHistoryText,
                                          QStringLiteral("the target is the history"));
    }
    // Written under another name and renamed once whole, so a failed backup never leaves a
    // half-written file where an older good one was.
    const QString partial =
        target + QStringLiteral(".partial-") + QUuid::createUuid().toString(QUuid::Id128);
    sqlite3 *copy = nullptr;
    int rc = SqliteFile::openFilePrivately(
        partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE, &copy);
    QString detail;
    if (rc == SQLITE_OK) {
        sqlite3_backup *backup =
            sqlite3_backup_init(copy, "main", SqliteFile::handle(database()), "main");
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
        if (backup)
            sqlite3_backup_finish(backup);
        // The copy is one self-contained file, without a write-ahead log beside it.
        if (rc == SQLITE_DONE)
            rc = sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK)
        detail = QString::fromUtf8(copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc));
    sqlite3_close(copy);
    if (rc == SQLITE_OK && std::rename(QFile::encodeName(partial).constData(),
                                       QFile::encodeName(target).constData()) != 0) {
        rc = SQLITE_CANTOPEN;
        detail = qt_error_string(errno);
    }
    if (rc != SQLITE_OK) {
        QFile::remove(partial);
        return HistoryStatus::failure(backupFailedText, detail);
    }
    return {Success{}, {}, {}};
}

HistoryStatus HistoryDatabase::restore(const QString &file) {
    if (!_report.canWrite())
        return HistoryStatus::failure(_report.canRead() ? readOnlyText() : unavailableText());
    // The backup is checked and brought up to date in memory; the history itself changes only
    // in the last step, which SQLite does in one transaction.
    const QString memoryName = _connectionName + QStringLiteral("-restore");
    const auto dropMemory = qScopeGuard([&memoryName] {
        QSqlDatabase::database(memoryName, false).close();
        QSqlDatabase::removeDatabase(memoryName);
    });
    QSqlDatabase memory = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), memoryName);
    memory.setDatabaseName(QStringLiteral(":memory:"));
    if (!memory.open())
        return HistoryStatus::failure(restoreFailedText, memory.lastError().text());

    sqlite3 *candidate = nullptr;
    const int opened =
        sqlite3_open_v2(QFile::encodeName(QFileInfo(file).absoluteFilePath()).constData(),
                        &candidate, SQLITE_OPEN_READONLY, nullptr);
    CandidateCheck check =
        opened == SQLITE_OK
            ? checkCandidate(candidate)
            : CandidateCheck{restoreUnreadableText, QString::fromUtf8(sqlite3_errstr(opened))};
    if (check.refusal.isEmpty()) {
        sqlite3_backup *copy =
            sqlite3_backup_init(SqliteFile::handle(memory), "main", candidate, "main");
        if (!copy || sqlite3_backup_step(copy, -1) != SQLITE_DONE)
            check = {restoreUnreadableText, QString::fromUtf8(sqlite3_errmsg(candidate))};
        if (copy)
            sqlite3_backup_finish(copy);
    }
    sqlite3_close(candidate);
    if (!check.refusal.isEmpty())
        return HistoryStatus::failure(check.refusal, check.detail);

    return guarded([&]() -> HistoryStatus {
        QSqlQuery live(database());
        if (!live.exec(QStringLiteral(
                "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name ="
                " 'estimates'), 0), coalesce((SELECT max(number) FROM estimates), 0))")) ||
            !live.next())
            return failed<Success>(live, restoreFailedText);
        const qint64 lastNumber = live.value(0).toLongLong();
        live.finish();

        QSqlQuery query(memory);
        if (!query.exec(QStringLiteral("BEGIN")))
            return HistoryStatus::failure(restoreFailedText, query.lastError().text());
        if (check.version < HistorySchema::version) {
            if (const QString failure = HistorySchema::migrate(memory, check.version);
                !failure.isEmpty())
                return HistoryStatus::failure(restoreFailedText, failure);
        }
        // Numbers given since the backup was made stay given.
        query.prepare(QStringLiteral(
            "INSERT OR REPLACE INTO sqlite_sequence (rowid, name, seq) VALUES ("
            " (SELECT rowid FROM sqlite_sequence WHERE name = 'estimates'), 'estimates',"
            " max(?, coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'estimates'),"
            " 0)))"));
        query.addBindValue(lastNumber);
        if (!query.exec() || !query.exec(QStringLiteral("COMMIT")))
            return HistoryStatus::failure(restoreFailedText, query.lastError().text());
        query.finish();

        sqlite3 *history = SqliteFile::handle(database());
        sqlite3_backup *copy =
            sqlite3_backup_init(history, "main", SqliteFile::handle(memory), "main");
        const int rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(history);
        if (copy)
            sqlite3_backup_finish(copy);
        if (rc != SQLITE_DONE) {
            if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
                _damage = QString::fromUtf8(sqlite3_errstr(rc));
            return HistoryStatus::failure(restoreFailedText,
                                          QString::fromUtf8(sqlite3_errmsg(history)));
        }
        return {Success{}, {}, {}};
    });
}

// --- prices -----------------------------------------------------------------------------

HistoryStatus HistoryDatabase::recordPrice(double rial, const QDateTime &receivedAt,
                                           const std::optional<QDateTime> &updatedAt) {
    if (!_report.canWrite())
        return HistoryStatus::failure(_report.canRead() ? readOnlyText() : unavailableText());
    if (!(rial > 0) || !receivedAt.isValid())
        return HistoryStatus::failure(changeFailedText, QStringLiteral("not a price"));
    return guarded([&]() -> HistoryStatus {
        QSqlQuery query(database());
        if (!begin(query))
            return failed<Success>(query, changeFailedText);
        // The same price with the same time again only moves its time of arrival on.
        query.prepare(
            QStringLiteral("UPDATE received_prices SET last_received_at = max(last_received_at, ?)"
                           " WHERE id = (SELECT max(id) FROM received_prices)"
                           " AND rial = ? AND updated_at IS ?"));
        query.addBindValue(receivedAt.toMSecsSinceEpoch());
        query.addBindValue(rial);
        query.addBindValue(optionalMs(updatedAt));
        if (!query.exec())
            return failed<Success>(query, changeFailedText);
        if (query.numRowsAffected() == 0) {
            query.prepare(
                QStringLiteral("INSERT INTO received_prices (rial, updated_at, first_received_at,"
                               " last_received_at) VALUES (?, ?, ?, ?)"));
            query.addBindValue(rial);
            query.addBindValue(optionalMs(updatedAt));
            query.addBindValue(receivedAt.toMSecsSinceEpoch());
            query.addBindValue(receivedAt.toMSecsSinceEpoch());
            if (!query.exec())
                return failed<Success>(query, changeFailedText);
        }
        if (!query.exec(QStringLiteral("COMMIT")))
            return failed<Success>(query, changeFailedText);
        return {Success{}, {}, {}};
    });
}

HistoryResult<std::optional<LastPrice>> HistoryDatabase::lastPrice() {
    using Result = HistoryResult<std::optional<LastPrice>>;
    if (!_report.canRead())
        return Result::failure(unavailableText(), _report.detail);
    return guarded([&]() -> Result {
        QSqlQuery query(database());
        if (!query.exec(
                QStringLiteral("SELECT rial, updated_at, first_received_at, last_received_at"
                               " FROM received_prices ORDER BY id DESC LIMIT 1")))
            return failed<std::optional<LastPrice>>(query, readFailedText);
        if (!query.next()) {
            if (query.lastError().isValid())
                return failed<std::optional<LastPrice>>(query, readFailedText);
            return {std::optional<LastPrice>{}, {}, {}};
        }
        LastPrice price;
        price.rial = query.value(0).toDouble();
        if (!query.value(1).isNull())
            price.updatedAt = utcFromMs(query.value(1).toLongLong());
        price.firstReceivedAt = utcFromMs(query.value(2).toLongLong());
        price.lastReceivedAt = utcFromMs(query.value(3).toLongLong());
        return {std::optional<LastPrice>(price), {}, {}};
    });
}
