#pragma once

#include "history/history_types.h"
#include "history/last_price.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QTimeZone>
#include <functional>
#include <optional>

class QSqlQuery;

// The history on one SQLite connection, synchronous. It belongs to the thread that made it:
// the app keeps it on the history's worker thread (HistoryStore), tests and benchmarks may use
// it directly. Commits wait for the disk (WAL, synchronous=FULL), so a save that returned is
// stored. Other processes (a second copy of the app, the sqlite3 shell) may use the same file
// at the same time; SQLite's locks keep them apart.
class HistoryDatabase {
public:
    struct Options {
        // How long a statement waits for another process's lock before it gives up.
        int busyTimeoutMs = 5000;
        std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };
    };

    explicit HistoryDatabase(QString path);
    HistoryDatabase(QString path, Options options);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase &) = delete;
    HistoryDatabase &operator=(const HistoryDatabase &) = delete;

    // Opens the file, creating or upgrading it, and says what the user should be told. An
    // unreadable file is moved aside and a fresh history made; a newer Tavlo's history is left
    // as it is. May be called again, after Locked for example.
    HistoryReport open();
    const HistoryReport &report() const { return _report; }
    const QString &path() const { return _path; }

    // Reserves the next number and stores the estimate; returns once it is on disk.
    HistoryResult<SavedEstimate> save(const EstimateToSave &estimate);
    // Several at once, in one transaction: all of them or none.
    HistoryResult<QList<SavedEstimate>> saveAll(const QList<EstimateToSave> &estimates);
    HistoryResult<QList<HistoryRow>> page(const HistoryQuery &query);
    HistoryResult<StoredEstimate> estimate(qint64 number);
    // Deletes an estimate so that the deletion can still be undone (the list no longer shows
    // it), or undoes that.
    HistoryStatus setDeleted(qint64 number, bool deleted);
    // Removes a deleted estimate for good (its undo has expired).
    HistoryStatus purge(qint64 number);
    // Removes for good what was deleted before `before` (undo banners long gone).
    HistoryStatus purgeDeletedBefore(const QDateTime &before);
    // A copy of an estimate as a new one: a new number, created now.
    HistoryResult<SavedEstimate> duplicate(qint64 number);

    // Every estimate created within [from, to) (either end open when absent), oldest first,
    // as CSV (HistoryCsv), into a file or as bytes.
    HistoryStatus exportCsv(const QString &file, const std::optional<QDateTime> &from,
                            const std::optional<QDateTime> &to, const QTimeZone &zone);
    HistoryResult<QByteArray> csv(const std::optional<QDateTime> &from,
                                  const std::optional<QDateTime> &to, const QTimeZone &zone);
    // A copy of the whole history, made through SQLite's backup API, written beside the target
    // and renamed into place once complete.
    HistoryStatus backup(const QString &file);
    // Replaces the history by a backup. A file that is not a readable Tavlo history, or comes
    // from a newer Tavlo, is refused and nothing changes. Numbers given since the backup was
    // made are not given again.
    HistoryStatus restore(const QString &file);

    // Keeps a price received from the service: a new row when it differs from the last one,
    // else the last one's time of arrival moves on.
    HistoryStatus recordPrice(double rial, const QDateTime &receivedAt,
                              const std::optional<QDateTime> &updatedAt);
    HistoryResult<std::optional<LastPrice>> lastPrice();

    // A report made while working (a file found damaged, moved aside and replaced), once.
    std::optional<HistoryReport> takeNewReport();

    // Persian texts for the user.
    static QString unavailableText();
    static QString readOnlyText();

private:
    enum class Outcome {
        Usable,
        Empty,          // a new file, now with the schema
        UsableReadOnly, // opened, but SQLite may only read it
        TryReadOnly,    // could not be opened for writing
        Unreadable,
        Future,
        Locked,
        Failed,
    };
    struct Attempt {
        Outcome outcome = Outcome::Failed;
        QString detail;
        int version = 0;
    };

    Attempt attemptOpen(bool readOnly);
    Attempt classify(const QSqlError &error, const QString &what);
    void close();
    HistoryReport setReport(HistoryReport::Kind kind, QString message, QString detail = {});
    HistoryReport recover(const QString &detail);
    template <typename T> HistoryResult<T> failed(const QSqlQuery &query, const QString &text);
    // Runs an operation, then replaces the file if the operation found it damaged.
    template <typename F> auto guarded(F &&operation);
    HistoryResult<SavedEstimate> insert(QSqlQuery &query, const EstimateToSave &estimate);
    bool begin(QSqlQuery &query);
    void rollback();
    QSqlDatabase database() const;
    QDateTime now() const { return _options.clock(); }

    QString _path;
    Options _options;
    QString _connectionName;
    HistoryReport _report{HistoryReport::Kind::Unavailable, {}, QStringLiteral("not opened"), {}};
    std::optional<HistoryReport> _newReport;
    std::optional<QString> _damage; // what an operation found damaged, until it is replaced
};
