#pragma once

#include "service_store.h"
#include "utc_clock.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// The latest price, held in memory so that serving it costs no database work. It follows the
// database once a second on a thread of its own with a connection of its own, so prices set
// by another process (the operator's set-price, another instance) arrive within about a
// second; a price written through the store given here is taken at once.
class PriceCache {
public:
    static constexpr int refreshIntervalMs = 1000;

    enum class State {
        Unknown,   // the database could not be read yet
        NoneSet,   // no price was ever set
        OutOfDate, // the latest price is older than the allowed age
        Current,
    };
    struct Lookup {
        State state = State::Unknown;
        PriceRecord price; // set when Current
    };

    // Reads the price once through store; store must outlive the cache.
    PriceCache(ServiceStore &store, qint64 maxAgeSeconds,
               UtcClock clock = &QDateTime::currentDateTimeUtc);
    ~PriceCache();
    PriceCache(const PriceCache &) = delete;
    PriceCache &operator=(const PriceCache &) = delete;

    // Never waits for the database.
    Lookup lookup();

private:
    void take(const std::optional<PriceRecord> &price, quint64 generation);
    void run(DatabaseSettings database);

    ServiceStore &_store;
    qint64 _maxAgeSeconds;
    UtcClock _clock;

    std::mutex _mutex;
    bool _loaded = false;
    std::optional<PriceRecord> _price;
    quint64 _generation = 0; // counts prices written through _store

    std::mutex _stopMutex;
    std::condition_variable _stopWake;
    bool _stopping = false;
    std::thread _thread;
};
