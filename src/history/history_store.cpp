#include "history/history_store.h"

#include "platform/first_frame.h"
#include "views/banner_queue.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QStandardPaths>

// Lives on the worker thread; its database is made, used and destroyed there only.
class HistoryStore::Worker : public QObject {
public:
    Worker(QString path, HistoryDatabase::Options options)
        : _path(std::move(path))
        , _options(std::move(options)) {}

    // The database, opened at the first request and again after a lock kept it out; with the
    // reports that opening or the last request made.
    HistoryDatabase &database(QList<HistoryReport> *reports) {
        if (!_database) {
            _database = std::make_unique<HistoryDatabase>(_path, _options);
            reports->append(_database->open());
        } else if (_database->report().kind == HistoryReport::Kind::Locked) {
            reports->append(_database->open());
        }
        return *_database;
    }

    void collect(QList<HistoryReport> *reports) {
        if (auto report = _database->takeNewReport())
            reports->append(*report);
    }

    void close() { _database.reset(); }

private:
    QString _path;
    HistoryDatabase::Options _options;
    std::unique_ptr<HistoryDatabase> _database;
};

HistoryStore::HistoryStore(QString path, QObject *parent)
    : HistoryStore(std::move(path), HistoryDatabase::Options{}, parent) {}

HistoryStore::HistoryStore(QString path, HistoryDatabase::Options options, QObject *parent)
    : QObject(parent)
    , _path(std::move(path))
    , _worker(std::make_unique<Worker>(_path, std::move(options))) {
    _thread.setObjectName(QStringLiteral("history"));
    _worker->moveToThread(&_thread);
}

HistoryStore::~HistoryStore() {
    // Requests made before the first frame and still waiting for it are done all the same.
    if (_startAsked && !_thread.isRunning())
        _thread.start();
    if (!_thread.isRunning())
        return;
    // Queued after every request made so far, so those run first.
    QMetaObject::invokeMethod(
        _worker.get(),
        [worker = _worker.get(), thread = &_thread] {
            worker->close();
            thread->quit();
        },
        Qt::QueuedConnection);
    _thread.wait();
}

QString HistoryStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/history.sqlite");
}

namespace {
struct Shared {
    QPointer<HistoryStore> store;
    std::optional<QString> path;
};

Shared &sharedState() {
    static Shared shared;
    return shared;
}
} // namespace

HistoryStore *HistoryStore::shared() {
    Shared &shared = sharedState();
    if (!shared.store) {
        shared.store = new HistoryStore(sharedPath(), QCoreApplication::instance());
        // Closed while the application object is still whole: once its destructor has begun,
        // the worker is no longer handed the request to close, and the wait would never end.
        static const bool closedBeforeTheApplication = [] {
            // Qt SQL drops every connection left at exit in a clean-up of its own, registered
            // when its drivers are first listed; this one is registered after it so that it runs
            // first, and the worker closes its connection on its own thread.
            QSqlDatabase::drivers();
            qAddPostRoutine([] { delete sharedState().store.data(); });
            return true;
        }();
        Q_UNUSED(closedBeforeTheApplication);
        // Whatever screen first used the history, the window says what happened to it.
        connect(shared.store, &HistoryStore::reported, shared.store,
                [](const HistoryReport &report) {
                    if (TopBanners *banners = TopBanners::instance())
                        banners->show(report.message, BannerQueue::Kind::Error);
                });
    }
    return shared.store;
}

QString HistoryStore::sharedPath() {
    return sharedState().path.value_or(defaultPath());
}

void HistoryStore::setSharedPath(const QString &path) {
    Shared &shared = sharedState();
    shared.path = path;
    if (shared.store && shared.store->path() != path)
        delete shared.store.data();
}

template <typename T>
void HistoryStore::run(QObject *context, std::function<HistoryResult<T>(HistoryDatabase &)> job,
                       Reply<T> done) {
    if (!_startAsked) {
        _startAsked = true;
        // The requests queue up on the worker meanwhile, in order.
        FirstFrame::whenShown(this, [this] { _thread.start(); });
    }
    const QPointer<QObject> receiver(context);
    QMetaObject::invokeMethod(
        _worker.get(),
        [this, job = std::move(job), receiver, done = std::move(done)] {
            QList<HistoryReport> reports;
            HistoryDatabase &database = _worker->database(&reports);
            const HistoryResult<T> result = job(database);
            _worker->collect(&reports);
            // Back on the UI thread; the store outlives this (its destructor waits for the
            // worker), the receiver may not, so it is checked there.
            QMetaObject::invokeMethod(
                this,
                [this, receiver, done, result, reports] {
                    deliver(reports);
                    if (receiver && done)
                        done(result);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void HistoryStore::deliver(const QList<HistoryReport> &reports) {
    for (const HistoryReport &report : reports) {
        const bool repeated =
            _report && _report->kind == report.kind && _report->movedTo == report.movedTo;
        _report = report;
        if (!report.message.isEmpty() && !repeated)
            emit reported(report);
    }
}

void HistoryStore::save(QObject *context, EstimateToSave estimate, Reply<SavedEstimate> done) {
    run<SavedEstimate>(
        context, [estimate](HistoryDatabase &db) { return db.save(estimate); }, std::move(done));
}

void HistoryStore::page(QObject *context, HistoryQuery query, Reply<QList<HistoryRow>> done) {
    run<QList<HistoryRow>>(
        context, [query](HistoryDatabase &db) { return db.page(query); }, std::move(done));
}

void HistoryStore::estimate(QObject *context, qint64 number, Reply<StoredEstimate> done) {
    run<StoredEstimate>(
        context, [number](HistoryDatabase &db) { return db.estimate(number); }, std::move(done));
}

void HistoryStore::setDeleted(QObject *context, qint64 number, bool deleted, Reply<Success> done) {
    run<Success>(
        context, [number, deleted](HistoryDatabase &db) { return db.setDeleted(number, deleted); },
        std::move(done));
}

void HistoryStore::purge(QObject *context, qint64 number, Reply<Success> done) {
    run<Success>(
        context, [number](HistoryDatabase &db) { return db.purge(number); }, std::move(done));
}

void HistoryStore::duplicate(QObject *context, qint64 number, Reply<SavedEstimate> done) {
    run<SavedEstimate>(
        context, [number](HistoryDatabase &db) { return db.duplicate(number); }, std::move(done));
}

void HistoryStore::csv(QObject *context, std::optional<QDateTime> from, std::optional<QDateTime> to,
                       QTimeZone zone, Reply<QByteArray> done) {
    run<QByteArray>(
        context, [from, to, zone](HistoryDatabase &db) { return db.csv(from, to, zone); },
        std::move(done));
}

void HistoryStore::backup(QObject *context, QString file, Reply<Success> done) {
    run<Success>(
        context, [file](HistoryDatabase &db) { return db.backup(file); }, std::move(done));
}

void HistoryStore::restore(QObject *context, QString file, Reply<Success> done) {
    run<Success>(
        context, [file](HistoryDatabase &db) { return db.restore(file); }, std::move(done));
}

void HistoryStore::recordPrice(double rial, QDateTime receivedAt,
                               std::optional<QDateTime> updatedAt) {
    run<Success>(nullptr,
                 [rial, receivedAt, updatedAt](HistoryDatabase &db) {
                     return db.recordPrice(rial, receivedAt, updatedAt);
                 },
                 {});
}

void HistoryStore::lastPrice(QObject *context, Reply<std::optional<LastPrice>> done) {
    run<std::optional<LastPrice>>(
        context, [](HistoryDatabase &db) { return db.lastPrice(); }, std::move(done));
}
