#include "service_api.h"

#include "contact_request.h"
#include "error_log.h"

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

ServiceApi::ServiceApi(ServiceStore &store, AppKey appKey, const ServiceConfig &config, Clock clock)
    : _store(store)
    , _appKey(std::move(appKey))
    , _maxPriceAgeSeconds(config.maxPriceAgeSeconds)
    , _limits(config.limits)
    , _trustedProxy(config.trustedProxy)
    , _clock(std::move(clock))
    , _database(store.settings())
    , _rates(config.limits.rateWindowSeconds) {
    if (const auto latest = _store.latestPrice())
        takePrice(*latest, 0);
    else
        logError("database", _store.lastError());
    _store.setPriceListener([this](const PriceRecord &record) {
        const std::lock_guard lock(_priceMutex);
        ++_priceGeneration;
        _priceLoaded = true;
        _price = record;
    });
    _background = std::thread([this] { runBackground(); });
    // SQLite takes one writer at a time: more threads would only queue for its lock.
    const int writers = _database.kind == DatabaseSettings::Kind::Sqlite ? 1 : writerThreads;
    for (int i = 0; i < writers; ++i)
        _writers.emplace_back([this] { runWriter(); });
}

ServiceApi::~ServiceApi() {
    _store.setPriceListener({});
    {
        const std::lock_guard lock(_backgroundMutex);
        _stopping = true;
    }
    _backgroundWake.notify_all();
    _background.join();
    {
        const std::lock_guard lock(_jobsMutex);
        _writersStopping = true;
    }
    _jobsReady.notify_all();
    for (std::thread &writer : _writers)
        writer.join();
}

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
    bool loaded = false;
    std::optional<PriceRecord> record;
    {
        const std::lock_guard lock(_priceMutex);
        loaded = _priceLoaded;
        record = _price;
    }
    if (!loaded)
        return unavailable();
    if (!record)
        return HttpResponse::error(503, QStringLiteral("no price has been set"));
    if (record->setAt.secsTo(_clock()) > _maxPriceAgeSeconds)
        return HttpResponse::error(503, QStringLiteral("the price is out of date"));
    return HttpResponse::json(
        200, {{QLatin1String(Reply::status), QLatin1String(Reply::successful)},
              {QLatin1String(PriceReply::gold18kRial), record->rial},
              {QLatin1String(PriceReply::updatedAt), record->setAt.toString(Qt::ISODate)}});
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
    {
        const std::lock_guard lock(_jobsMutex);
        if (_jobs.size() < maxQueuedMessages) {
            _jobs.push_back(
                {std::move(*parsed.message), _clock(), responder,
                 std::chrono::steady_clock::now() + std::chrono::milliseconds(writeTimeLimitMs)});
            _jobsReady.notify_one();
            return;
        }
    }
    logError("contact", QStringLiteral("too many messages waiting to be written"));
    responder.send(unavailable());
}

void ServiceApi::runWriter() {
    std::unique_ptr<ServiceStore> store;
    for (;;) {
        // All messages waiting go in one transaction: a disk's wait per batch, not per message.
        std::vector<Job> batch;
        {
            std::unique_lock lock(_jobsMutex);
            _jobsReady.wait(lock, [this] { return _writersStopping || !_jobs.empty(); });
            if (_jobs.empty())
                return;
            while (!_jobs.empty() && batch.size() < maxBatch) {
                batch.push_back(std::move(_jobs.front()));
                _jobs.pop_front();
            }
        }
        const auto now = std::chrono::steady_clock::now();
        QList<std::pair<ContactMessage, QDateTime>> messages;
        std::vector<HttpResponder> writing;
        for (const Job &job : batch) {
            if (now > job.deadline) {
                logError("contact", QStringLiteral("a message waited too long to be written"));
                job.responder.send(unavailable());
            } else {
                messages.append({job.message, job.receivedAt});
                writing.push_back(job.responder);
            }
        }
        if (messages.isEmpty())
            continue;
        QString error;
        if (!store)
            store = ServiceStore::open(_database, &error, writeTimeLimitMs);
        const bool stored = store && store->addMessages(messages);
        if (!stored)
            logError("database", store ? store->lastError() : error);
        for (const HttpResponder &responder : writing)
            responder.send(stored ? HttpResponse::json(200, {{QLatin1String(Reply::status),
                                                              QLatin1String(Reply::successful)}})
                                  : unavailable());
    }
}

void ServiceApi::takePrice(const std::optional<PriceRecord> &price, quint64 generation) {
    const std::lock_guard lock(_priceMutex);
    // A price written here while the query ran is newer than what the query saw.
    if (generation != _priceGeneration)
        return;
    _priceLoaded = true;
    _price = price;
}

void ServiceApi::runBackground() {
    std::unique_ptr<ServiceStore> store;
    const bool counting =
        _limits.priceRequestsPerWindow > 0 || _limits.contactRequestsPerWindow > 0;
    qint64 forgottenBefore = 0;
    quint64 shareTicket = 0;
    for (;;) {
        {
            std::unique_lock lock(_backgroundMutex);
            _shareDone = shareTicket;
            _backgroundDone.notify_all();
            _backgroundWake.wait_for(lock, std::chrono::milliseconds(refreshIntervalMs),
                                     [this] { return _stopping || _shareWanted > _shareDone; });
            if (_stopping)
                return;
            shareTicket = _shareWanted;
        }
        const bool shareRequested = shareTicket > _shareDone;
        QString error;
        if (!store)
            store = ServiceStore::open(_database, &error, refreshIntervalMs * 2);
        if (!store) {
            logError("database", error);
            continue;
        }
        quint64 generation = 0;
        {
            const std::lock_guard lock(_priceMutex);
            generation = _priceGeneration;
        }
        if (const auto latest = store->latestPrice())
            takePrice(*latest, generation);
        else
            logError("database", store->lastError());

        if (!counting && !shareRequested)
            continue;
        const qint64 now = _clock().toSecsSinceEpoch();
        const qint64 windowStart = _rates.windowStart(now);
        const qint64 previousWindow = windowStart - _rates.windowSeconds();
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

void ServiceApi::shareRequestCountsNow() {
    std::unique_lock lock(_backgroundMutex);
    const quint64 ticket = ++_shareWanted;
    _backgroundWake.notify_all();
    _backgroundDone.wait(lock, [&] { return _shareDone >= ticket || _stopping; });
}

void ServiceApi::forgetOldRequestCounts() {
    _rates.forgetOld(_clock().toSecsSinceEpoch());
}
