#include "rate_limiter.h"

#include "error_log.h"

RateLimiter::RateLimiter(int windowSeconds)
    : _window(windowSeconds) {}

QString RateLimiter::keyOf(const QString &client, const QString &endpoint) {
    return endpoint + u' ' + client;
}

void RateLimiter::roll(Entry &entry, qint64 windowStart) {
    if (entry.windowStart == windowStart)
        return;
    entry.previous = entry.windowStart + _window == windowStart ? entry.current : 0;
    entry.current = 0;
    entry.unsent = 0;
    entry.windowStart = windowStart;
}

RateLimiter::Verdict RateLimiter::admit(const QString &client, const QString &endpoint, int limit,
                                        qint64 now) {
    if (limit <= 0)
        return {};
    const qint64 start = windowStart(now);
    const QString key = keyOf(client, endpoint);
    const std::lock_guard lock(_mutex);
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        if (_entries.size() >= maxClients)
            forgetOldLocked(now);
        if (_entries.size() >= maxClients)
            return {};
        it = _entries.insert(key, {start, 0, 0, 0});
    }
    Entry &entry = *it;
    // The last window's counts still go out to the other instances (within a bound).
    if (entry.windowStart != start && entry.unsent > 0 &&
        _unsentOfPastWindows.size() < maxClients) {
        _unsentOfPastWindows.append({client, endpoint, entry.windowStart, entry.unsent});
        entry.unsent = 0;
    }
    roll(entry, start);
    ++entry.current;
    ++entry.unsent;
    const qint64 elapsed = now - start;
    const qint64 rate = entry.current + entry.previous * (_window - elapsed) / _window;
    if (rate <= limit)
        return {};
    return {false, std::max<qint64>(1, _window - elapsed)};
}

QList<RateLimiter::Count> RateLimiter::takeUnsent() {
    const std::lock_guard lock(_mutex);
    QList<Count> counts;
    counts.swap(_unsentOfPastWindows);
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (it->unsent == 0)
            continue;
        const qsizetype space = it.key().indexOf(u' ');
        counts.append({it.key().mid(space + 1), it.key().left(space), it->windowStart, it->unsent});
        it->unsent = 0;
    }
    return counts;
}

void RateLimiter::learnTotals(const QList<Count> &totals) {
    const std::lock_guard lock(_mutex);
    for (const Count &total : totals) {
        const auto it = _entries.find(keyOf(total.client, total.endpoint));
        if (it == _entries.end())
            continue;
        // Requests counted here since the exchange are not in the total yet.
        if (it->windowStart == total.windowStart)
            it->current = std::max(it->current, total.requests + it->unsent);
        else if (it->windowStart == total.windowStart + _window)
            it->previous = std::max(it->previous, total.requests);
    }
}

void RateLimiter::forgetOld(qint64 now) {
    const std::lock_guard lock(_mutex);
    forgetOldLocked(now);
}

void RateLimiter::forgetOldLocked(qint64 now) {
    const qint64 previousStart = windowStart(now) - _window;
    _entries.removeIf([previousStart](const QHash<QString, Entry>::iterator &it) {
        return it->windowStart < previousStart && it->unsent == 0;
    });
}

RateCountSharing::RateCountSharing(RateLimiter &rates, const DatabaseSettings &database,
                                   UtcClock clock)
    : _rates(rates)
    , _clock(std::move(clock)) {
    _thread = std::thread([this, database] { run(database); });
}

RateCountSharing::~RateCountSharing() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

void RateCountSharing::shareNow() {
    std::unique_lock lock(_mutex);
    const quint64 ticket = ++_wanted;
    _wake.notify_all();
    _done.wait(lock, [&] { return _served >= ticket || _stopping; });
}

void RateCountSharing::run(DatabaseSettings database) {
    std::unique_ptr<ServiceStore> store;
    qint64 forgottenBefore = 0;
    quint64 ticket = 0;
    for (;;) {
        {
            std::unique_lock lock(_mutex);
            _served = ticket;
            _done.notify_all();
            _wake.wait_for(lock, std::chrono::milliseconds(intervalMs),
                           [this] { return _stopping || _wanted > _served; });
            if (_stopping)
                return;
            ticket = _wanted;
        }
        QString error;
        if (!store)
            store = ServiceStore::open(database, &error, intervalMs * 2);
        if (!store) {
            logError("database", error);
            continue;
        }
        const qint64 now = _clock().toSecsSinceEpoch();
        const qint64 previousWindow = _rates.windowStart(now) - _rates.windowSeconds();
        QList<RequestCount> totals;
        if (store->shareRequestCounts(_rates.takeUnsent(), previousWindow, &totals))
            _rates.learnTotals(totals);
        else
            logError("database", store->lastError());
        if (forgottenBefore < previousWindow) {
            _rates.forgetOld(now);
            if (store->forgetRequestsBefore(previousWindow))
                forgottenBefore = previousWindow;
        }
    }
}
