#pragma once

#include "service_store.h"
#include "utc_clock.h"

#include <QHash>
#include <QList>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

// Request counts per client and endpoint, kept in memory so that counting costs no database
// work. A client's rate is the count of the current fixed window plus the previous window's,
// weighted by how much of it still lies within one window length (a sliding window).
// The table is bounded: when full, clients of past windows are forgotten first, then new
// clients are not counted at all rather than letting memory grow. Instances sharing a database
// exchange their counts through it (see RateCountSharing).
class RateLimiter {
public:
    static constexpr qsizetype maxClients = 200'000;

    struct Verdict {
        bool allowed = true;
        qint64 retryAfterSeconds = 0;
    };
    using Count = RequestCount;

    explicit RateLimiter(int windowSeconds);

    // Counts the request (refused ones too, so key guessing is limited) and tells whether it
    // is within the limit. now: seconds since the epoch.
    Verdict admit(const QString &client, const QString &endpoint, int limit, qint64 now);
    // The requests counted here since the last call, to add to the shared counts.
    QList<Count> takeUnsent();
    // Takes the shared totals of all instances, which include what takeUnsent handed out.
    void learnTotals(const QList<Count> &totals);
    // Forgets clients with no request in the current or the previous window.
    void forgetOld(qint64 now);
    qint64 windowStart(qint64 now) const { return now - now % _window; }
    int windowSeconds() const { return _window; }

private:
    struct Entry {
        qint64 windowStart = 0;
        int current = 0;
        int previous = 0;
        int unsent = 0; // counted in windowStart and not yet handed out
    };
    static QString keyOf(const QString &client, const QString &endpoint);
    void roll(Entry &entry, qint64 windowStart);
    void forgetOldLocked(qint64 now);

    const int _window;
    std::mutex _mutex;
    QHash<QString, Entry> _entries;
    QList<Count> _unsentOfPastWindows;
};

// Shares a limiter's counts with the other instances on the same database once a second, on a
// thread of its own with a connection of its own, and forgets the windows that are over, in
// memory and in the database.
class RateCountSharing {
public:
    static constexpr int intervalMs = 1000;

    // rates must outlive the sharing.
    RateCountSharing(RateLimiter &rates, const DatabaseSettings &database,
                     UtcClock clock = &QDateTime::currentDateTimeUtc);
    ~RateCountSharing();
    RateCountSharing(const RateCountSharing &) = delete;
    RateCountSharing &operator=(const RateCountSharing &) = delete;

    // Shares the counts now and returns when that is done.
    void shareNow();

private:
    void run(DatabaseSettings database);

    RateLimiter &_rates;
    UtcClock _clock;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    bool _stopping = false;
    quint64 _wanted = 0; // requests to share now, and how many were served
    quint64 _served = 0;
    std::thread _thread;
};
