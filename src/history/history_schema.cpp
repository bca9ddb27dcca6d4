#include "history/history_schema.h"

#include "history/history_search.h"
#include "history/history_types.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace {

QString runAll(QSqlDatabase &db, const QStringList &statements) {
    QSqlQuery query(db);
    for (const QString &statement : statements) {
        if (!query.exec(statement))
            return query.lastError().text() + QStringLiteral(" in: ") + statement;
    }
    return {};
}

// 1: the estimates, their documents apart so that listing reads only the narrow rows. The number
// is the row id with AUTOINCREMENT, so a number is never given again, even once its estimate
// and every later one are deleted.
QString createEstimates(QSqlDatabase &db) {
    return runAll(
        db, {
                QStringLiteral("CREATE TABLE estimates ("
                               " number INTEGER PRIMARY KEY AUTOINCREMENT,"
                               " created_at INTEGER NOT NULL," // milliseconds since 1970, UTC
                               " customer_name TEXT NOT NULL,"
                               " customer_phone TEXT NOT NULL,"
                               " descriptions TEXT NOT NULL,"
                               " total_rial INTEGER NOT NULL,"
                               " due_rial INTEGER NOT NULL,"
                               " deleted_at INTEGER)"), // set while a deletion can still be undone
                QStringLiteral("CREATE TABLE estimate_documents ("
                               " number INTEGER PRIMARY KEY,"
                               " document TEXT NOT NULL)"),
                QStringLiteral("CREATE INDEX estimates_by_time ON estimates (created_at)"),
            });
}

// 2: search by substring. A trigram full-text index over one folded text per estimate; it
// answers a search keystroke over 100,000 estimates in milliseconds where a LIKE scan takes
// about a tenth of a second.
QString addSearch(QSqlDatabase &db) {
    if (QString failure = runAll(
            db, {QStringLiteral(
                    "ALTER TABLE estimates ADD COLUMN search_text TEXT NOT NULL DEFAULT ''")});
        !failure.isEmpty())
        return failure;
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral(
            "SELECT number, customer_name, customer_phone, descriptions FROM estimates")))
        return rows.lastError().text();
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE estimates SET search_text = ? WHERE number = ?"));
    while (rows.next()) {
        EstimateSummary summary;
        summary.customerName = rows.value(1).toString();
        summary.customerPhone = rows.value(2).toString();
        summary.descriptions = rows.value(3).toString();
        const qint64 number = rows.value(0).toLongLong();
        update.addBindValue(HistorySearch::searchText(number, summary));
        update.addBindValue(number);
        if (!update.exec())
            return update.lastError().text();
    }
    return runAll(
        db,
        {
            QStringLiteral(
                "CREATE VIRTUAL TABLE estimates_search USING fts5(search_text, content='estimates',"
                " content_rowid='number', tokenize='trigram')"),
            QStringLiteral("INSERT INTO estimates_search (estimates_search) VALUES ('rebuild')"),
            QStringLiteral("CREATE TRIGGER estimates_search_insert AFTER INSERT ON estimates BEGIN"
                           " INSERT INTO estimates_search (rowid, search_text) VALUES (new.number, "
                           "new.search_text);"
                           " END"),
            QStringLiteral("CREATE TRIGGER estimates_search_delete AFTER DELETE ON estimates BEGIN"
                           " INSERT INTO estimates_search (estimates_search, rowid, search_text)"
                           " VALUES ('delete', old.number, old.search_text);"
                           " END"),
            QStringLiteral("CREATE TRIGGER estimates_search_update AFTER UPDATE OF search_text ON "
                           "estimates BEGIN"
                           " INSERT INTO estimates_search (estimates_search, rowid, search_text)"
                           " VALUES ('delete', old.number, old.search_text);"
                           " INSERT INTO estimates_search (rowid, search_text) VALUES (new.number, "
                           "new.search_text);"
                           " END"),
        });
}

// 3: the prices received, one row per distinct price and time the service gave, with when it
// first and last arrived.
QString addReceivedPrices(QSqlDatabase &db) {
    return runAll(
        db, {
                QStringLiteral("CREATE TABLE received_prices ("
                               " id INTEGER PRIMARY KEY,"
                               " rial REAL NOT NULL CHECK (rial > 0),"
                               " updated_at INTEGER," // when the service set it, when it said so
                               " first_received_at INTEGER NOT NULL,"
                               " last_received_at INTEGER NOT NULL)"),
            });
}

// 4: deleted estimates found without reading every row: opening removes those whose undo has
// long expired, which took a scan of the whole table (about 50 ms over 100,000 estimates).
QString indexDeleted(QSqlDatabase &db) {
    return runAll(db, {QStringLiteral("CREATE INDEX estimates_deleted ON estimates (deleted_at)"
                                      " WHERE deleted_at IS NOT NULL")});
}

const std::function<QString(QSqlDatabase &)> steps[] = {createEstimates, addSearch,
                                                        addReceivedPrices, indexDeleted};
static_assert(std::size(steps) == HistorySchema::version);

} // namespace

namespace HistorySchema {

QString migrate(QSqlDatabase &db, int from) {
    for (int step = from; step < version; ++step) {
        if (QString failure = steps[step](db); !failure.isEmpty())
            return QStringLiteral("schema step %1: %2").arg(step + 1).arg(failure);
    }
    return runAll(db, {QStringLiteral("PRAGMA application_id = %1").arg(applicationId),
                       QStringLiteral("PRAGMA user_version = %1").arg(version)});
}

} // namespace HistorySchema
