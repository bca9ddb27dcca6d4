#pragma once

#include "app_key.h"
#include "http_message.h"
#include "service_config.h"
#include "service_store.h"

#include <QDateTime>

#include <functional>

// The service's endpoints: the price, the contact message and the website's root page.
class ServiceApi {
public:
    using Clock = std::function<QDateTime()>;

    ServiceApi(ServiceStore &store, AppKey appKey, const ServiceConfig &config,
               Clock clock = &QDateTime::currentDateTimeUtc);

    HttpResponse handle(const HttpRequest &request);
    // Drops request counts of windows that are over; call now and then.
    void forgetOldRequestCounts();

    static const QByteArray pricePath;
    static const QByteArray contactPath;

private:
    HttpResponse price(const HttpRequest &request);
    HttpResponse contact(const HttpRequest &request);
    // A refusal when the client is over its limit or the key is wrong, else std::nullopt.
    std::optional<HttpResponse> admit(const HttpRequest &request, const QString &endpoint,
                                      int limit);

    ServiceStore &_store;
    AppKey _appKey;
    qint64 _maxPriceAgeSeconds;
    ServiceLimits _limits;
    Clock _clock;
};
