#include "service_api.h"

#include "contact_request.h"

#include "protocol/api.h"
#include "protocol/replies.h"

#include <QFile>
#include <QJsonObject>

namespace {

HttpResponse methodNotAllowed(const QByteArray &allowed) {
    HttpResponse response = HttpResponse::error(405, QStringLiteral("method not allowed"));
    response.headers.append({"Allow", allowed});
    return response;
}

HttpResponse unavailable() {
    return HttpResponse::error(503, QStringLiteral("service unavailable"));
}

bool isGet(const QByteArray &method) {
    return method == "GET" || method == "HEAD";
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

ServiceApi::ServiceApi(ServiceStore &store, AppKey appKey, const ServiceConfig &config,
                       UtcClock clock)
    : _appKey(std::move(appKey))
    , _limits(config.limits)
    , _trustedProxy(config.trustedProxy)
    , _clock(std::move(clock))
    , _rates(config.limits.rateWindowSeconds)
    , _prices(store, config.maxPriceAgeSeconds, _clock)
    , _writer(store.settings()) {
    if (_limits.priceRequestsPerWindow > 0 || _limits.contactRequestsPerWindow > 0)
        _rateSharing = std::make_unique<RateCountSharing>(_rates, store.settings(), _clock);
}

ServiceApi::~ServiceApi() = default;

void ServiceApi::handle(const HttpRequest &request, const HttpResponder &responder) {
    if (request.path == Api::pricePath) {
        responder.send(isGet(request.method) ? price(request) : methodNotAllowed("GET, HEAD"));
        return;
    }
    if (request.path == Api::contactPath) {
        if (request.method != "POST")
            responder.send(methodNotAllowed("POST"));
        else
            contact(request, responder);
        return;
    }
    if (request.path == "/" || request.path == "/index.html") {
        responder.send(isGet(request.method) ? websiteRoot() : methodNotAllowed("GET, HEAD"));
        return;
    }
    responder.send(HttpResponse::error(404, QStringLiteral("not found")));
}

QString ServiceApi::clientOf(const HttpRequest &request) const {
    // Only the configured proxy is believed about whom it forwards; its own address would
    // otherwise make all clients one. The last entry is the one the proxy itself added.
    if (!_trustedProxy.isNull() &&
        request.peer.isEqual(_trustedProxy, QHostAddress::ConvertV4MappedToIPv4)) {
        const QByteArray forwarded = request.header("x-forwarded-for");
        const QByteArray last = forwarded.mid(forwarded.lastIndexOf(',') + 1).trimmed();
        if (QHostAddress client; client.setAddress(QString::fromLatin1(last)))
            return client.toString();
    }
    return request.peer.toString();
}

std::optional<HttpResponse> ServiceApi::admit(const HttpRequest &request, const QString &endpoint,
                                              int limit) {
    // Counted before the key is checked, so guessing keys is limited too.
    const RateLimiter::Verdict verdict =
        _rates.admit(clientOf(request), endpoint, limit, _clock().toSecsSinceEpoch());
    if (!verdict.allowed) {
        HttpResponse response = HttpResponse::error(429, QStringLiteral("too many requests"));
        response.headers.append({"Retry-After", QByteArray::number(verdict.retryAfterSeconds)});
        return response;
    }
    // The server hands header names over in lower case.
    static const QByteArray keyHeader = QByteArray(Api::appKeyHeader).toLower();
    if (!_appKey.matches(request.header(keyHeader)))
        return HttpResponse::error(401, QStringLiteral("unauthorized"));
    return std::nullopt;
}

HttpResponse ServiceApi::price(const HttpRequest &request) {
    if (auto refusal = admit(request, QStringLiteral("price"), _limits.priceRequestsPerWindow))
        return *refusal;
    const PriceCache::Lookup lookup = _prices.lookup();
    switch (lookup.state) {
    case PriceCache::State::Unknown:
        return unavailable();
    case PriceCache::State::NoneSet:
        return HttpResponse::error(503, QStringLiteral("no price has been set"));
    case PriceCache::State::OutOfDate:
        return HttpResponse::error(503, QStringLiteral("the price is out of date"));
    case PriceCache::State::Current:
        break;
    }
    return HttpResponse::json(
        200, {{QLatin1String(Reply::status), QLatin1String(Reply::successful)},
              {QLatin1String(PriceReply::gold18kRial), lookup.price.rial},
              {QLatin1String(PriceReply::updatedAt), lookup.price.setAt.toString(Qt::ISODate)}});
}

void ServiceApi::contact(const HttpRequest &request, const HttpResponder &responder) {
    if (auto refusal =
            admit(request, QStringLiteral("contact"), _limits.contactRequestsPerWindow)) {
        responder.send(*refusal);
        return;
    }
    if (!isJsonContentType(request.header("content-type"))) {
        responder.send(HttpResponse::error(415, QStringLiteral("expected application/json")));
        return;
    }
    ContactRequest parsed = ContactRequest::parse(request.body);
    if (!parsed.message) {
        responder.send(HttpResponse::error(400, parsed.error));
        return;
    }
    _writer.submit(std::move(*parsed.message), _clock(), [responder](bool written) {
        responder.send(written ? HttpResponse::json(200, {{QLatin1String(Reply::status),
                                                           QLatin1String(Reply::successful)}})
                               : unavailable());
    });
}

void ServiceApi::shareRequestCountsNow() {
    if (_rateSharing)
        _rateSharing->shareNow();
}
