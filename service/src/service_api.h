#pragma once

#include "app_key.h"
#include "http_message.h"
#include "message_writer.h"
#include "price_cache.h"
#include "rate_limiter.h"
#include "service_config.h"
#include "service_store.h"
#include "utc_clock.h"

#include <memory>
#include <optional>

// The service's endpoints: the price, the contact message and the website's root page. It
// routes each request, counts it against its client's rate and checks the app key, then hands
// it to the unit that answers it. handle() runs on the server's threads and never waits for
// the database: the price comes from the PriceCache, messages go to the MessageWriter.
class ServiceApi {
public:
    // Serves the price read through store and every price written through it later; store
    // must outlive the API.
    ServiceApi(ServiceStore &store, AppKey appKey, const ServiceConfig &config,
               UtcClock clock = &QDateTime::currentDateTimeUtc);
    ~ServiceApi();
    ServiceApi(const ServiceApi &) = delete;
    ServiceApi &operator=(const ServiceApi &) = delete;

    void handle(const HttpRequest &request, const HttpResponder &responder);
    // Shares request counts with the other instances now and returns when that is done.
    void shareRequestCountsNow();

private:
    HttpResponse price(const HttpRequest &request);
    void contact(const HttpRequest &request, const HttpResponder &responder);
    // A refusal when the client is over its limit or the key is wrong, else std::nullopt.
    std::optional<HttpResponse> admit(const HttpRequest &request, const QString &endpoint,
                                      int limit);
    QString clientOf(const HttpRequest &request) const;

    AppKey _appKey;
    ServiceLimits _limits;
    QHostAddress _trustedProxy;
    UtcClock _clock;
    RateLimiter _rates;
    std::unique_ptr<RateCountSharing> _rateSharing; // only while requests are counted
    PriceCache _prices;
    MessageWriter _writer;
};
