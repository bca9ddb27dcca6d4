#include "service_api.h"

#include <QFile>
#include <QJsonObject>

const QByteArray ServiceApi::pricePath = "/api/sync_data.php";
const QByteArray ServiceApi::contactPath = "/api/contact_submit.php";

namespace {

HttpResponse methodNotAllowed(const QByteArray &allowed) {
    HttpResponse response = HttpResponse::error(405, QStringLiteral("method not allowed"));
    response.headers.append({"Allow", allowed});
    return response;
}

HttpResponse unavailable(const ServiceStore &store) {
    qWarning("tavlo-service: database error: %s", qPrintable(store.lastError()));
    return HttpResponse::error(503, QStringLiteral("service unavailable"));
}

HttpResponse websiteRoot() {
    static const QByteArray page = [] {
        QFile file(QStringLiteral(":/index.html"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return {200, "text/html; charset=utf-8", page, {}};
}

// application/json, with no charset or with UTF-8, which is all that JSON may be sent in.
bool isJsonContentType(const QByteArray &value) {
    const QList<QByteArray> parts = value.split(';');
    if (parts.first().trimmed().toLower() != "application/json")
        return false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed().toLower();
        if (parameter.isEmpty())
            continue;
        if (!parameter.startsWith("charset="))
            return false;
        QByteArray charset = parameter.mid(8);
        if (charset.startsWith('"') && charset.endsWith('"') && charset.size() >= 2)
            charset = charset.mid(1, charset.size() - 2);
        if (charset != "utf-8" && charset != "utf8")
            return false;
    }
    return true;
}

} // namespace

ServiceApi::ServiceApi(ServiceStore &store, AppKey appKey, const ServiceConfig &config, Clock clock)
    : _store(store)
    , _appKey(std::move(appKey))
    , _maxPriceAgeSeconds(config.maxPriceAgeSeconds)
    , _limits(config.limits)
    , _clock(std::move(clock)) {}

HttpResponse ServiceApi::handle(const HttpRequest &request) {
    if (request.path == pricePath) {
        if (request.method != "GET")
            return methodNotAllowed("GET");
        return price(request);
    }
    if (request.path == contactPath) {
        if (request.method != "POST")
            return methodNotAllowed("POST");
        return contact(request);
    }
    if (request.path == "/" || request.path == "/index.html") {
        if (request.method != "GET")
            return methodNotAllowed("GET");
        return websiteRoot();
    }
    return HttpResponse::error(404, QStringLiteral("not found"));
}

std::optional<HttpResponse> ServiceApi::admit(const HttpRequest &request, const QString &endpoint,
                                              int limit) {
    // Counted before the key is checked, so guessing keys is limited too.
    if (limit > 0) {
        const qint64 now = _clock().toSecsSinceEpoch();
        const qint64 window = _limits.rateWindowSeconds;
        const qint64 windowStart = now - now % window;
        const auto count = _store.countRequest(request.peer.toString(), endpoint, windowStart);
        if (!count)
            return unavailable(_store);
        if (*count > limit) {
            HttpResponse response = HttpResponse::error(429, QStringLiteral("too many requests"));
            response.headers.append({"Retry-After", QByteArray::number(std::max<qint64>(
                                                        1, windowStart + window - now))});
            return response;
        }
    }
    if (!_appKey.matches(request.header("x-app-auth")))
        return HttpResponse::error(401, QStringLiteral("unauthorized"));
    return std::nullopt;
}

HttpResponse ServiceApi::price(const HttpRequest &request) {
    if (auto refusal = admit(request, QStringLiteral("price"), _limits.priceRequestsPerWindow))
        return *refusal;
    const auto latest = _store.latestPrice();
    if (!latest)
        return unavailable(_store);
    if (!latest->has_value())
        return HttpResponse::error(503, QStringLiteral("no price has been set"));
    const PriceRecord &record = **latest;
    if (record.setAt.secsTo(_clock()) > _maxPriceAgeSeconds)
        return HttpResponse::error(503, QStringLiteral("the price is out of date"));
    return HttpResponse::json(200, {{"status", "successful"},
                                    {"gold_18k_rial", record.rial},
                                    {"updated_at", record.setAt.toString(Qt::ISODate)}});
}

HttpResponse ServiceApi::contact(const HttpRequest &request) {
    if (auto refusal = admit(request, QStringLiteral("contact"), _limits.contactRequestsPerWindow))
        return *refusal;
    if (!isJsonContentType(request.header("content-type")))
        return HttpResponse::error(415, QStringLiteral("expected application/json"));
    const ContactMessage::Parsed parsed = ContactMessage::fromJson(request.body);
    if (!parsed.message)
        return HttpResponse::error(400, parsed.error);
    if (!_store.addMessage(*parsed.message, _clock()))
        return unavailable(_store);
    return HttpResponse::json(200, {{"status", "successful"}});
}

void ServiceApi::forgetOldRequestCounts() {
    const qint64 now = _clock().toSecsSinceEpoch();
    _store.forgetRequestsBefore(now - now % _limits.rateWindowSeconds);
}
