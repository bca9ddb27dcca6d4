#pragma once

#include "database_settings.h"

#include "protocol/contact_message.h"

#include <QDateTime>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Writes contact messages on worker threads with database connections of their own, so that
// the server's threads never wait for the database. All messages waiting when a worker comes
// for them go in one transaction: one wait for the disk for many messages.
class MessageWriter {
public:
    // Workers on PostgreSQL (one on SQLite), and most messages written in one go.
    static constexpr int threadsOnPostgres = 4;
    static constexpr std::size_t maxBatch = 64;
    // Messages waiting for a worker; more are refused at once.
    static constexpr qsizetype maxQueuedMessages = 1024;
    // A message not written within this time, waiting included, is not written at all.
    static constexpr int timeLimitMs = 5000;

    // written: true once the message is committed, false when it will not be stored.
    using Done = std::function<void(bool written)>;

    explicit MessageWriter(const DatabaseSettings &database);
    // Writes what is waiting, then stops.
    ~MessageWriter();
    MessageWriter(const MessageWriter &) = delete;
    MessageWriter &operator=(const MessageWriter &) = delete;

    // done runs once: on a worker thread, or at once on this one when too many messages wait.
    void submit(ContactMessage message, const QDateTime &receivedAt, Done done);

private:
    struct Job {
        ContactMessage message;
        QDateTime receivedAt;
        Done done;
        std::chrono::steady_clock::time_point deadline;
    };

    void run();

    DatabaseSettings _database;
    std::mutex _mutex;
    std::condition_variable _ready;
    std::deque<Job> _jobs;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};
