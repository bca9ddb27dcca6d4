#pragma once

#include "app_key.h"
#include "http_message.h"
#include "rate_limiter.h"
#include "service_config.h"
#include "service_store.h"

#include <QDateTime>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The service's endpoints: the price, the contact message and the website's root page.
// handle() runs on the server's threads and never waits for the database: the price is
// served from memory, kept fresh by a background thread that also shares request counts with
// other instances once a second; contact messages are written by worker threads with
// connections of their own and time limits, and answered when written (or 503).
class ServiceApi {
public:
    using Clock = std::function<QDateTime()>;

    // Writer threads on PostgreSQL (one on SQLite), and most messages written in one go.
    static constexpr int writerThreads = 4;
    static constexpr std::size_t maxBatch = 64;
    // Contact messages waiting for a writer; more are answered 503 at once.
    static constexpr qsizetype maxQueuedMessages = 1024;
    // A message not written within this time (waiting included) is answered 503.
    static constexpr int writeTimeLimitMs = 5000;
    static constexpr int refreshIntervalMs = 1000;

    // Reads the price once through store, then follows the database on threads of its own;
    // prices written through store are served at once.
    ServiceApi(ServiceStore &store, AppKey appKey, const ServiceConfig &config,
               Clock clock = &QDateTime::currentDateTimeUtc);
    ~ServiceApi();
    ServiceApi(const ServiceApi &) = delete;
    ServiceApi &operator=(const ServiceApi &) = delete;

    void handle(const HttpRequest &request, const HttpResponder &responder);
    // Drops request counts of windows that are over; the background thread does it as well.
    void forgetOldRequestCounts();
    // Shares request counts with the other instances now and returns when that is done.
    void shareRequestCountsNow();

private:
    struct Job {
        ContactMessage message;
        QDateTime receivedAt;
        HttpResponder responder;
        std::chrono::steady_clock::time_point deadline;
    };

    HttpResponse price(const HttpRequest &request);
    void contact(const HttpRequest &request, const HttpResponder &responder);
    // A refusal when the client is over its limit or the key is wrong, else std::nullopt.
    std::optional<HttpResponse> admit(const HttpRequest &request, const QString &endpoint,
                                      int limit);
    QString clientOf(const HttpRequest &request) const;
    void takePrice(const std::optional<PriceRecord> &price, quint64 generation);
    void runBackground();
    void runWriter();

    ServiceStore &_store;
    AppKey _appKey;
    qint64 _maxPriceAgeSeconds;
    ServiceLimits _limits;
    QHostAddress _trustedProxy;
    Clock _clock;
    DatabaseSettings _database;
    RateLimiter _rates;

    std::mutex _priceMutex;
    bool _priceLoaded = false;
    std::optional<PriceRecord> _price;
    quint64 _priceGeneration = 0; // counts prices written through _store

    std::mutex _backgroundMutex;
    std::condition_variable _backgroundWake;
    std::condition_variable _backgroundDone;
    bool _stopping = false;
    quint64 _shareWanted = 0; // requests to share counts now, and how many were served
    quint64 _shareDone = 0;

    std::mutex _jobsMutex;
    std::condition_variable _jobsReady;
    std::deque<Job> _jobs;
    bool _writersStopping = false;

    std::thread _background;
    std::vector<std::thread> _writers;
};
