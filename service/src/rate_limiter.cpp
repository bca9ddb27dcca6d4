#include "rate_limiter.h"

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
