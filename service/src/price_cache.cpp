#include "price_cache.h"

#include "error_log.h"

PriceCache::PriceCache(ServiceStore &store, qint64 maxAgeSeconds, UtcClock clock)
    : _store(store)
    , _maxAgeSeconds(maxAgeSeconds)
    , _clock(std::move(clock)) {
    if (const auto latest = _store.latestPrice())
        take(*latest, 0);
    else
        logError("database", _store.lastError());
    _store.setPriceListener([this](const PriceRecord &record) {
        const std::lock_guard lock(_mutex);
        ++_generation;
        _loaded = true;
        _price = record;
    });
    _thread = std::thread([this, database = _store.settings()] { run(database); });
}

PriceCache::~PriceCache() {
    _store.setPriceListener({});
    {
        const std::lock_guard lock(_stopMutex);
        _stopping = true;
    }
    _stopWake.notify_all();
    _thread.join();
}

PriceCache::Lookup PriceCache::lookup() {
    bool loaded = false;
    std::optional<PriceRecord> price;
    {
        const std::lock_guard lock(_mutex);
        loaded = _loaded;
        price = _price;
    }
    if (!loaded)
        return {};
    if (!price)
        return {State::NoneSet, {}};
    if (price->setAt.secsTo(_clock()) > _maxAgeSeconds)
        return {State::OutOfDate, {}};
    return {State::Current, *price};
}

void PriceCache::take(const std::optional<PriceRecord> &price, quint64 generation) {
    const std::lock_guard lock(_mutex);
    // A price written through _store while the query ran is newer than what the query saw.
    if (generation != _generation)
        return;
    _loaded = true;
    _price = price;
}

void PriceCache::run(DatabaseSettings database) {
    std::unique_ptr<ServiceStore> store;
    for (;;) {
        {
            std::unique_lock lock(_stopMutex);
            if (_stopWake.wait_for(lock, std::chrono::milliseconds(refreshIntervalMs),
                                   [this] { return _stopping; }))
                return;
        }
        QString error;
        if (!store)
            store = ServiceStore::open(database, &error, refreshIntervalMs * 2);
        if (!store) {
            logError("database", error);
            continue;
        }
        quint64 generation = 0;
        {
            const std::lock_guard lock(_mutex);
            generation = _generation;
        }
        if (const auto latest = store->latestPrice())
            take(*latest, generation);
        else
            logError("database", store->lastError());
    }
}
