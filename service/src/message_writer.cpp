#include "message_writer.h"

#include "error_log.h"
#include "service_store.h"

MessageWriter::MessageWriter(const DatabaseSettings &database)
    : _database(database) {
    // SQLite takes one writer at a time: more threads would only queue for its lock.
    const int threads = _database.kind == DatabaseSettings::Kind::Sqlite ? 1 : threadsOnPostgres;
    for (int i = 0; i < threads; ++i)
        _threads.emplace_back([this] { run(); });
}

MessageWriter::~MessageWriter() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _ready.notify_all();
    for (std::thread &thread : _threads)
        thread.join();
}

void MessageWriter::submit(ContactMessage message, const QDateTime &receivedAt, Done done) {
    {
        const std::lock_guard lock(_mutex);
        if (_jobs.size() < maxQueuedMessages) {
            _jobs.push_back(
                {std::move(message), receivedAt, std::move(done),
                 std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs)});
            _ready.notify_one();
            return;
        }
    }
    logError("contact", QStringLiteral("too many messages waiting to be written"));
    done(false);
}

void MessageWriter::run() {
    std::unique_ptr<ServiceStore> store;
    for (;;) {
        std::vector<Job> batch;
        {
            std::unique_lock lock(_mutex);
            _ready.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_jobs.empty())
                return;
            while (!_jobs.empty() && batch.size() < maxBatch) {
                batch.push_back(std::move(_jobs.front()));
                _jobs.pop_front();
            }
        }
        const auto now = std::chrono::steady_clock::now();
        QList<std::pair<ContactMessage, QDateTime>> messages;
        std::vector<Done> writing;
        for (Job &job : batch) {
            if (now > job.deadline) {
                logError("contact", QStringLiteral("a message waited too long to be written"));
                job.done(false);
            } else {
                messages.append({std::move(job.message), job.receivedAt});
                writing.push_back(std::move(job.done));
            }
        }
        if (messages.isEmpty())
            continue;
        QString error;
        if (!store)
            store = ServiceStore::open(_database, &error, timeLimitMs);
        const bool stored = store && store->addMessages(messages);
        if (!stored)
            logError("database", store ? store->lastError() : error);
        for (const Done &done : writing)
            done(stored);
    }
}
