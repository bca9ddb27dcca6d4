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

const QString movedAsideText =
    u"پرونده\u200Cی تاریخچه خوانا نبود؛ کنار گذاشته شد و تاریخچه\u200Cای تازه آغاز شد."_qs;
const QString futureVersionText = u"تاریخچه با نسخه\u200Cای تازه\u200Cتر از تاولو ساخته شده است؛"
                                  u" تا به\u200Cروزرسانی برنامه، تاریخچه در دسترس نیست."_qs;
const QString lockedText =
    u"برنامه\u200Cی دیگری تاریخچه را قفل کرده است؛ فعلاً تاریخچه در دسترس نیست."_qs;
const QString saveFailedText = u"برآورد ذخیره نشد."_qs;
const QString readFailedText = u"تاریخچه خوانده نشد."_qs;
const QString changeFailedText = u"تاریخچه تغییر نکرد."_qs;
const QString notFoundText = u"این برآورد در تاریخچه نیست."_qs;
const QString exportFailedText = u"پرونده\u200Cی خروجی نوشته نشد."_qs;
const QString backupFailedText = u"پشتیبان ساخته نشد."_qs;
const QString backupOntoHistoryText = u"پشتیبان را نمی\u200Cتوان روی خود تاریخچه نوشت."_qs;
const QString restoreUnreadableText = u"این پرونده خوانا نیست؛ چیزی جایگزین نشد."_qs;
const QString restoreForeignText =
    u"این پرونده پشتیبان تاریخچه\u200Cی تاولو نیست؛ چیزی جایگزین نشد."_qs;
const QString restoreFutureText =
    u"این پشتیبان را نسخه\u200Cای تازه\u200Cتر از تاولو ساخته است؛ چیزی جایگزین نشد."_qs;
const QString restoreFailedText = u"بازگردانی انجام نشد؛ چیزی جایگزین نشد."_qs;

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

const QString rowColumns = u"number, created_at, customer_name, customer_phone, descriptions,"
                           u" total_rial, due_rial"_qs;

// The statements of a page: newest first, every search word as a substring (through the
// trigram index for words it can look up, by scanning for shorter ones), within the dates,
// after the last row shown.
QString pageStatement(const QStringList &indexed, const QStringList &scanned,
                      const HistoryQuery &query) {
    QString sql = u"SELECT "_qs + rowColumns + u" FROM estimates WHERE deleted_at IS NULL"_qs;
    if (!indexed.isEmpty())
        sql +=
            u" AND number IN (SELECT rowid FROM estimates_search WHERE estimates_search MATCH ?)"_qs;
    for (qsizetype i = 0; i < scanned.size(); ++i)
        sql += u" AND search_text LIKE ? ESCAPE '\\'"_qs;
    if (query.from)
        sql += u" AND created_at >= ?"_qs;
    if (query.to)
        sql += u" AND created_at < ?"_qs;
    if (query.before)
        sql += u" AND number < ?"_qs;
    return sql + u" ORDER BY number DESC LIMIT ?"_qs;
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
                u"application id %1, version %2"_qs.arg(applicationId).arg(version)};
    if (version > HistorySchema::version)
        return {restoreFutureText, u"schema version %1"_qs.arg(version)};
    sqlite3_stmt *check = nullptr;
    QString verdict;
    if (sqlite3_prepare_v2(candidate, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
        verdict = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)));
    sqlite3_finalize(check);
    if (verdict != u"ok"_qs)
        return {restoreUnreadableText, u"quick_check: "_qs + verdict};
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
    : m_path(QFileInfo(path).absoluteFilePath())
    , m_options(std::move(options))
    , m_connectionName(u"tavlo-history-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

HistoryDatabase::~HistoryDatabase() {
    close();
}

QString HistoryDatabase::unavailableText() {
    return u"تاریخچه باز نشد؛ برنامه بدون تاریخچه کار می\u200Cکند."_qs;
}

QString HistoryDatabase::readOnlyText() {
    return u"تاریخچه فقط خواندنی است؛ برآوردهای تازه ذخیره نمی\u200Cشوند."_qs;
}

QSqlDatabase HistoryDatabase::database() const {
    return QSqlDatabase::database(m_connectionName, false);
}

void HistoryDatabase::close() {
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    database().close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

HistoryReport HistoryDatabase::setReport(Kind kind, QString message, QString detail) {
    m_report = {kind, std::move(message), std::move(detail), {}};
    if (!m_report.canRead())
        close();
    return m_report;
}

std::optional<HistoryReport> HistoryDatabase::takeNewReport() {
    return std::exchange(m_newReport, std::nullopt);
}

// --- opening ----------------------------------------------------------------------------

HistoryDatabase::Attempt HistoryDatabase::classify(const QSqlError &error, const QString &what) {
    const QString detail = what + u": "_qs + error.text();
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
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, m_connectionName);
    if (!db.isValid())
        return {Outcome::Failed, u"the Qt SQL driver for SQLite is not installed"_qs};
    db.setDatabaseName(m_path);
    QString options = u"QSQLITE_BUSY_TIMEOUT=%1"_qs.arg(m_options.busyTimeoutMs);
    if (readOnly)
        options += u";QSQLITE_OPEN_READONLY"_qs;
    db.setConnectOptions(options);
    if (!SqliteFile::openPrivately(db))
        return classify(db.lastError(), u"open"_qs);

    // What the file is, read before anything is written to it: a newer Tavlo's history or
    // another program's database must stay exactly as it is.
    QSqlQuery query(db);
    const auto number = [&query](const QString &sql) -> std::optional<qint64> {
        if (!query.exec(sql) || !query.next())
            return std::nullopt;
        return query.value(0).toLongLong();
    };
    const auto applicationId = number(u"PRAGMA application_id"_qs);
    const auto userVersion = applicationId ? number(u"PRAGMA user_version"_qs) : std::nullopt;
    const auto tables =
        userVersion ? number(u"SELECT count(*) FROM sqlite_master"_qs) : std::nullopt;
    if (!tables)
        return classify(query.lastError(), u"reading the header"_qs);
    int version = int(*userVersion);
    const bool empty = *applicationId == 0 && *tables == 0;
    if (!empty && (*applicationId != HistorySchema::applicationId || version < 1)) {
        return {Outcome::Unreadable,
                u"not a Tavlo history (application id %1, version %2)"_qs.arg(*applicationId)
                    .arg(version)};
    }
    if (version > HistorySchema::version)
        return {Outcome::Future,
                u"schema version %1, newer than %2"_qs.arg(version).arg(HistorySchema::version)};

    sqlite3 *connection = SqliteFile::handle(db);
    const bool writable = !readOnly && connection && sqlite3_db_readonly(connection, "main") == 0;
    if (writable) {
        if (!query.exec(u"PRAGMA journal_mode=WAL"_qs) || !query.next())
            return classify(query.lastError(), u"switching to WAL"_qs);
        if (!query.exec(u"PRAGMA synchronous=FULL"_qs))
            return classify(query.lastError(), u"setting synchronous"_qs);
    }
    if (version < HistorySchema::version) {
        if (!writable)
            return {Outcome::Failed,
                    u"schema version %1 cannot be upgraded read-only"_qs.arg(version)};
        // The write lock first, then the version again: another copy of the app may have
        // upgraded the file meanwhile.
        if (!query.exec(u"BEGIN IMMEDIATE"_qs))
            return classify(query.lastError(), u"locking for the upgrade"_qs);
        auto guard = qScopeGuard([&query] { query.exec(u"ROLLBACK"_qs); });
        const auto current = number(u"PRAGMA user_version"_qs);
        if (!current)
            return classify(query.lastError(), u"reading the version"_qs);
        if (*current < HistorySchema::version) {
            if (const QString failure = HistorySchema::migrate(db, int(*current));
                !failure.isEmpty())
                return classify(QSqlError(), failure);
        }
        if (!query.exec(u"COMMIT"_qs))
            return classify(query.lastError(), u"committing the upgrade"_qs);
        guard.dismiss();
    }
    // A first read of each table finds a file whose header survived but whose pages did not.
    for (const QString &probe :
         {u"SELECT max(number) FROM estimates"_qs, u"SELECT max(number) FROM estimate_documents"_qs,
          u"SELECT rowid FROM estimates_search WHERE estimates_search MATCH '\"tavlo\"' LIMIT 1"_qs,
          u"SELECT max(id) FROM received_prices"_qs}) {
        if (!query.exec(probe))
            return classify(query.lastError(), u"reading the tables"_qs);
    }
    if (!writable)
        return {Outcome::UsableReadOnly, {}, version};
    return {empty ? Outcome::Empty : Outcome::Usable, {}, version};
}

HistoryReport HistoryDatabase::open() {
    m_newReport.reset();
    if (const QString failure = SqliteFile::restrictLocation(m_path); !failure.isEmpty())
        return setReport(Kind::Unavailable, unavailableText(), failure);
    Attempt attempt = attemptOpen(false);
    if (attempt.outcome == Outcome::TryReadOnly) {
        Attempt reading = attemptOpen(true);
        if (reading.outcome == Outcome::TryReadOnly)
            reading.outcome = Outcome::Failed;
        reading.detail = attempt.detail + u"; read-only: "_qs + reading.detail;
        attempt = reading;
    }
    switch (attempt.outcome) {
    case Outcome::Usable:
    case Outcome::Empty:
        setReport(attempt.outcome == Outcome::Empty ? Kind::Created : Kind::Opened, {});
        purgeDeletedBefore(now().addMSecs(-undoKeptMs));
        return m_report;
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
    const QString movedTo = SqliteFile::moveAside(m_path, now());
    if (movedTo.isEmpty())
        return setReport(Kind::Unavailable, unavailableText(), detail + u"; not moved aside"_qs);
    const Attempt fresh = attemptOpen(false);
    if (fresh.outcome != Outcome::Empty && fresh.outcome != Outcome::Usable)
        return setReport(Kind::Unavailable, unavailableText(), detail + u"; "_qs + fresh.detail);
    setReport(Kind::MovedAside, movedAsideText, detail);
    m_report.movedTo = movedTo;
    return m_report;
}

// --- working ----------------------------------------------------------------------------

template <typename T>
HistoryResult<T> HistoryDatabase::failed(const QSqlQuery &query, const QString &text) {
    const QSqlError error = query.lastError();
    const int code = SqliteFile::errorCode(error, database());
    rollback();
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        m_damage = error.text();
    return HistoryResult<T>::failure(text, error.text());
}

bool HistoryDatabase::begin(QSqlQuery &query) {
    // The write lock at once: a transaction that read first could not take it later if another
    // copy of the app wrote in between.
    return query.exec(u"BEGIN IMMEDIATE"_qs);
}

void HistoryDatabase::rollback() {
    sqlite3 *connection = SqliteFile::handle(database());
    if (connection && sqlite3_get_autocommit(connection) == 0)
        QSqlQuery(database()).exec(u"ROLLBACK"_qs);
}

template <typename F> auto HistoryDatabase::guarded(F &&operation) {
    auto result = operation();
    if (m_damage) {
        m_newReport = recover(*m_damage);
        m_damage.reset();
    }
    return result;
}

// One estimate, inside the caller's write transaction.
HistoryResult<SavedEstimate> HistoryDatabase::insert(QSqlQuery &query,
                                                     const EstimateToSave &estimate) {
    using Result = HistoryResult<SavedEstimate>;
    if (!validUtf8(estimate.document))
        return Result::failure(saveFailedText, u"the document is not UTF-8"_qs);
    // The next number is read under the write lock, so it is this estimate's alone; the
    // counter only grows, so a number is never given again.
    if (!query.exec(u"SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name ="
                    u" 'estimates'), 0), coalesce((SELECT max(number) FROM estimates), 0))"_qs) ||
        !query.next())
        return failed<SavedEstimate>(query, saveFailedText);
    const qint64 number = query.value(0).toLongLong() + 1;
    const QDateTime createdAt = (estimate.createdAt.isValid() ? estimate.createdAt : now()).toUTC();
    const EstimateSummary &summary = estimate.summary;
    query.prepare(u"INSERT INTO estimates (number, created_at, customer_name, customer_phone,"
                  u" descriptions, total_rial, due_rial, search_text)"
                  u" VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_qs);
    for (const QVariant &value :
         {QVariant(number), QVariant(createdAt.toMSecsSinceEpoch()), text(summary.customerName),
          text(summary.customerPhone), text(summary.descriptions), QVariant(summary.totalRial),
          QVariant(summary.dueRial), QVariant(HistorySearch::searchText(number, summary))})
        query.addBindValue(value);
    if (!query.exec())
        return failed<SavedEstimate>(query, saveFailedText);
    query.prepare(u"INSERT INTO estimate_documents (number, document) VALUES (?, ?)"_qs);
    query.addBindValue(number);
    query.addBindValue(text(QString::fromUtf8(estimate.document)));
    if (!query.exec())
        return failed<SavedEstimate>(query, saveFailedText);
    return {SavedEstimate{number, createdAt}, {}, {}};
}

HistoryResult<QList<SavedEstimate>>
HistoryDatabase::saveAll(const QList<EstimateToSave> &estimates) {
    using Result = HistoryResult<QList<SavedEstimate>>;
    if (!m_report.canWrite())
        return Result::failure(m_report.canRead() ? readOnlyText() : unavailableText(),
                               m_report.detail);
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
        if (!query.exec(u"COMMIT"_qs))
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
    if (!m_report.canRead())
        return Result::failure(unavailableText(), m_report.detail);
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
    if (!m_report.canRead())
        return Result::failure(unavailableText(), m_report.detail);
    return guarded([&]() -> Result {
        QSqlQuery query(database());
        query.prepare(u"SELECT e.number, e.created_at, e.customer_name, e.customer_phone,"
                      u" e.descriptions, e.total_rial, e.due_rial, d.document"
                      u" FROM estimates e JOIN estimate_documents d ON d.number = e.number"
                      u" WHERE e.number = ? AND e.deleted_at IS NULL"_qs);
        query.addBindValue(number);
        if (!query.exec())
            return failed<StoredEstimate>(query, readFailedText);
        if (!query.next()) {
            if (query.lastError().isValid())
                return failed<StoredEstimate>(query, readFailedText);
            return Result::failure(notFoundText, u"no estimate %1"_qs.arg(number));
        }
        return {StoredEstimate{rowFrom(query), query.value(7).toString().toUtf8()}, {}, {}};
    });
}

HistoryStatus HistoryDatabase::setDeleted(qint64 number, bool deleted) {
    if (!m_report.canWrite())
        return HistoryStatus::failure(m_report.canRead() ? readOnlyText() : unavailableText());
    return guarded([&]() -> HistoryStatus {
        QSqlQuery query(database());
        query.prepare(deleted
                          ? u"UPDATE estimates SET deleted_at = ?"
                            u" WHERE number = ? AND deleted_at IS NULL"_qs
                          : u"UPDATE estimates SET deleted_at = NULL"
                            u" WHERE ? IS NOT NULL AND number = ? AND deleted_at IS NOT NULL"_qs);
        query.addBindValue(now().toMSecsSinceEpoch());
        query.addBindValue(number);
        if (!query.exec())
            return failed<Success>(query, changeFailedText);
        if (query.numRowsAffected() != 1)
            return HistoryStatus::failure(notFoundText, u"no estimate %1 to change"_qs.arg(number));
        return {Success{}, {}, {}};
    });
}

HistoryStatus HistoryDatabase::purge(qint64 number) {
    if (!m_report.canWrite())
        return HistoryStatus::failure(m_report.canRead() ? readOnlyText() : unavailableText());
    return guarded([&]() -> HistoryStatus {
        QSqlQuery query(database());
        if (!begin(query))
            return failed<Success>(query, changeFailedText);
        for (const QString &sql :
             {u"DELETE FROM estimate_documents WHERE number IN"
              u" (SELECT number FROM estimates WHERE number = ? AND deleted_at IS NOT NULL)"_qs,
              u"DELETE FROM estimates WHERE number = ? AND deleted_at IS NOT NULL"_qs}) {
            query.prepare(sql);
            query.addBindValue(number);
            if (!query.exec())
                return failed<Success>(query, changeFailedText);
        }
        if (!query.exec(u"COMMIT"_qs))
            return failed<Success>(query, changeFailedText);
        return {Success{}, {}, {}};
    });
}

HistoryStatus HistoryDatabase::purgeDeletedBefore(const QDateTime &before) {
    if (!m_report.canWrite())
        return HistoryStatus::failure(m_report.canRead() ? readOnlyText() : unavailableText());
    return guarded([&]() -> HistoryStatus {
        QSqlQuery query(database());
        if (!begin(query))
            return failed<Success>(query, changeFailedText);
        for (const QString &sql : {u"DELETE FROM estimate_documents WHERE number IN"
                                   u" (SELECT number FROM estimates WHERE deleted_at < ?)"_qs,
                                   u"DELETE FROM estimates WHERE deleted_at < ?"_qs}) {
            query.prepare(sql);
            query.addBindValue(before.toMSecsSinceEpoch());
            if (!query.exec())
                return failed<Success>(query, changeFailedText);
        }
        if (!query.exec(u"COMMIT"_qs))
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

HistoryStatus HistoryDatabase::exportCsv(const QString &file, const std::optional<QDateTime> &from,
                                         const std::optional<QDateTime> &to,
                                         const QTimeZone &zone) {
    if (!m_report.canRead())
        return HistoryStatus::failure(unavailableText(), m_report.detail);
    return guarded([&]() -> HistoryStatus {
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return HistoryStatus::failure(exportFailedText, out.errorString());
        out.write(HistoryCsv::header());
        QString sql = u"SELECT "_qs + rowColumns + u" FROM estimates WHERE deleted_at IS NULL"_qs;
        if (from)
            sql += u" AND created_at >= ?"_qs;
        if (to)
            sql += u" AND created_at < ?"_qs;
        QSqlQuery query(database());
        query.setForwardOnly(true);
        query.prepare(sql + u" ORDER BY number"_qs);
        if (from)
            query.addBindValue(from->toMSecsSinceEpoch());
        if (to)
            query.addBindValue(to->toMSecsSinceEpoch());
        if (!query.exec())
            return failed<Success>(query, exportFailedText);
        while (query.next())
            out.write(HistoryCsv::line(rowFrom(query), zone));
        if (query.lastError().isValid())
            return failed<Success>(query, exportFailedText);
        if (!out.commit())
            return HistoryStatus::failure(exportFailedText, out.errorString());
        return {Success{}, {}, {}};
    });
}

HistoryStatus HistoryDatabase::backup(const QString &file) {
    if (!m_report.canRead())
        return HistoryStatus::failure(unavailableText(), m_report.detail);
    const QString target = QFileInfo(file).absoluteFilePath();
    for (const char *suffix : {"", "-wal", "-shm"}) {
        if (target == m_path + QLatin1String(suffix) ||
            sameFile(target, m_path + QLatin1String(suffix)))
            return HistoryStatus::failure(backupOntoHistoryText, u"the target is the history"_qs);
    }
    // Written under another name and renamed once whole, so a failed backup never leaves a
    // half-written file where an older good one was.
    const QString partial = target + u".partial-"_qs + QUuid::createUuid().toString(QUuid::Id128);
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
    if (!m_report.canWrite())
        return HistoryStatus::failure(m_report.canRead() ? readOnlyText() : unavailableText());
    // The backup is checked and brought up to date in memory; the history itself changes only
    // in the last step, which SQLite does in one transaction.
    const QString memoryName = m_connectionName + u"-restore"_qs;
    const auto dropMemory = qScopeGuard([&memoryName] {
        QSqlDatabase::database(memoryName, false).close();
        QSqlDatabase::removeDatabase(memoryName);
    });
    QSqlDatabase memory = QSqlDatabase::addDatabase(u"QSQLITE"_qs, memoryName);
    memory.setDatabaseName(u":memory:"_qs);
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
        if (!live.exec(
                u"SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name ="
                u" 'estimates'), 0), coalesce((SELECT max(number) FROM estimates), 0))"_qs) ||
            !live.next())
            return failed<Success>(live, restoreFailedText);
        const qint64 lastNumber = live.value(0).toLongLong();
        live.finish();

        QSqlQuery query(memory);
        if (!query.exec(u"BEGIN"_qs))
            return HistoryStatus::failure(restoreFailedText, query.lastError().text());
        if (check.version < HistorySchema::version) {
            if (const QString failure = HistorySchema::migrate(memory, check.version);
                !failure.isEmpty())
                return HistoryStatus::failure(restoreFailedText, failure);
        }
        // Numbers given since the backup was made stay given.
        query.prepare(
            u"INSERT OR REPLACE INTO sqlite_sequence (rowid, name, seq) VALUES ("
            u" (SELECT rowid FROM sqlite_sequence WHERE name = 'estimates'), 'estimates',"
            u" max(?, coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'estimates'),"
            u" 0)))"_qs);
        query.addBindValue(lastNumber);
        if (!query.exec() || !query.exec(u"COMMIT"_qs))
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
                m_damage = QString::fromUtf8(sqlite3_errstr(rc));
            return HistoryStatus::failure(restoreFailedText,
                                          QString::fromUtf8(sqlite3_errmsg(history)));
        }
        return {Success{}, {}, {}};
    });
}

// --- prices -----------------------------------------------------------------------------

HistoryStatus HistoryDatabase::recordPrice(double rial, const QDateTime &receivedAt,
                                           const std::optional<QDateTime> &updatedAt) {
    if (!m_report.canWrite())
        return HistoryStatus::failure(m_report.canRead() ? readOnlyText() : unavailableText());
    if (!(rial > 0) || !receivedAt.isValid())
        return HistoryStatus::failure(changeFailedText, u"not a price"_qs);
    return guarded([&]() -> HistoryStatus {
        QSqlQuery query(database());
        if (!begin(query))
            return failed<Success>(query, changeFailedText);
        // The same price with the same time again only moves its time of arrival on.
        query.prepare(u"UPDATE received_prices SET last_received_at = max(last_received_at, ?)"
                      u" WHERE id = (SELECT max(id) FROM received_prices)"
                      u" AND rial = ? AND updated_at IS ?"_qs);
        query.addBindValue(receivedAt.toMSecsSinceEpoch());
        query.addBindValue(rial);
        query.addBindValue(optionalMs(updatedAt));
        if (!query.exec())
            return failed<Success>(query, changeFailedText);
        if (query.numRowsAffected() == 0) {
            query.prepare(u"INSERT INTO received_prices (rial, updated_at, first_received_at,"
                          u" last_received_at) VALUES (?, ?, ?, ?)"_qs);
            query.addBindValue(rial);
            query.addBindValue(optionalMs(updatedAt));
            query.addBindValue(receivedAt.toMSecsSinceEpoch());
            query.addBindValue(receivedAt.toMSecsSinceEpoch());
            if (!query.exec())
                return failed<Success>(query, changeFailedText);
        }
        if (!query.exec(u"COMMIT"_qs))
            return failed<Success>(query, changeFailedText);
        return {Success{}, {}, {}};
    });
}

HistoryResult<std::optional<LastPrice>> HistoryDatabase::lastPrice() {
    using Result = HistoryResult<std::optional<LastPrice>>;
    if (!m_report.canRead())
        return Result::failure(unavailableText(), m_report.detail);
    return guarded([&]() -> Result {
        QSqlQuery query(database());
        if (!query.exec(u"SELECT rial, updated_at, first_received_at, last_received_at"
                        u" FROM received_prices ORDER BY id DESC LIMIT 1"_qs))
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
