#pragma once

#include "history/history_database.h"

#include <QObject>
#include <QPointer>
#include <QThread>
#include <functional>
#include <memory>

// The history for the UI thread. The database lives on a worker thread of its own, with its
// own connection, opened at the first request (and never before the app's first frame is on
// screen: a request made earlier waits for it); requests run there one after another in the
// order they were made. Each answer comes back on the UI thread, and only while the object
// given as its context still exists.
class HistoryStore : public QObject {
    Q_OBJECT
public:
    template <typename T> using Reply = std::function<void(const HistoryResult<T> &)>;

    explicit HistoryStore(QString path, QObject *parent = nullptr);
    HistoryStore(QString path, HistoryDatabase::Options options, QObject *parent = nullptr);
    // Waits for the requests already made (a save in progress is finished), then closes the
    // connection on its thread.
    ~HistoryStore() override;

    // The app's history, history.sqlite in the app's data folder, made at its first use and
    // kept until the application object goes. What it reports is said once in the window's
    // top banners.
    static HistoryStore *shared();
    static QString defaultPath();
    // The app's history at another path from now on (tests keep it out of the user's data);
    // a shared store made for the old path is closed first, its requests done.
    static void setSharedPath(const QString &path);
    // Where the app's history is, whether or not it has been made.
    static QString sharedPath();

    const QString &path() const { return _path; }
    // The last report received, once the file has been opened.
    const std::optional<HistoryReport> &report() const { return _report; }

    // The save's answer comes once the estimate is on disk.
    void save(QObject *context, EstimateToSave estimate, Reply<SavedEstimate> done);
    void page(QObject *context, HistoryQuery query, Reply<QList<HistoryRow>> done);
    void estimate(QObject *context, qint64 number, Reply<StoredEstimate> done);
    void setDeleted(QObject *context, qint64 number, bool deleted, Reply<Success> done);
    void purge(QObject *context, qint64 number, Reply<Success> done);
    void duplicate(QObject *context, qint64 number, Reply<SavedEstimate> done);
    void csv(QObject *context, std::optional<QDateTime> from, std::optional<QDateTime> to,
             QTimeZone zone, Reply<QByteArray> done);
    void backup(QObject *context, QString file, Reply<Success> done);
    void restore(QObject *context, QString file, Reply<Success> done);
    // Keeps a price as it arrives; nothing to wait for.
    void recordPrice(double rial, QDateTime receivedAt, std::optional<QDateTime> updatedAt);
    void lastPrice(QObject *context, Reply<std::optional<LastPrice>> done);

signals:
    // Something the user should be told, once: how opening went when there is anything to say
    // (a file moved aside, a newer version, a lock, read-only), or a damaged file replaced later.
    void reported(const HistoryReport &report);

private:
    class Worker;

    template <typename T>
    void run(QObject *context, std::function<HistoryResult<T>(HistoryDatabase &)> job,
             Reply<T> done);
    void deliver(const QList<HistoryReport> &reports);

    QString _path;
    std::optional<HistoryReport> _report;
    bool _startAsked = false;
    QThread _thread;
    std::unique_ptr<Worker> _worker;
};
