#include "services/https_request.h"

#include "build_config.h"

#include "protocol/api.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>
#include <memory>

static_assert(Api::isWellFormedAppKey(BuildConfig::appKey),
              "the app key is not of the form the service accepts");

namespace {
// Setting any authority switches off Qt's on-demand lookup of the system's anchors, so they
// are listed too. Reading them takes the better part of a second: once per process.
QList<QSslCertificate> systemAnchors() {
    static const QList<QSslCertificate> anchors = QSslConfiguration::systemCaCertificates();
    return anchors;
}

bool sameOrigin(const QUrl &a, const QUrl &b) {
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port(443) == b.port(443);
}

std::unique_ptr<QNetworkAccessManager> &networkAccessSlot() {
    static std::unique_ptr<QNetworkAccessManager> manager;
    return manager;
}

// The app's one network manager: it keeps the connections and TLS sessions of a host between
// requests, so a refresh does not shake hands anew. It goes just before the application
// object, while its network thread can still close the connections it holds.
QNetworkAccessManager *networkAccess() {
    std::unique_ptr<QNetworkAccessManager> &manager = networkAccessSlot();
    if (!manager) {
        manager = std::make_unique<QNetworkAccessManager>();
        qAddPostRoutine([] { networkAccessSlot().reset(); });
    }
    return manager.get();
}

} // namespace

void HttpsRequest::send(const ServiceEndpoint &endpoint, const HttpsRequestOptions &options,
                        QObject *context, Done done) {
    // Parented to the context, so the context's end also ends the exchange; or to the
    // application, so it ends only with the app.
    QObject *app = QCoreApplication::instance();
    if (!context)
        context = app;
    QObject *owner = options.outlivesContext ? app : context;
    auto *request = new HttpsRequest(endpoint, options, owner, context, std::move(done));
    request->start(QUrl(QStringLiteral("https://") + endpoint.hostAndPort + options.path), true);
}

HttpsRequest::HttpsRequest(const ServiceEndpoint &endpoint, HttpsRequestOptions options,
                           QObject *owner, QObject *context, Done done)
    : QObject(owner)
    , _extraCa(endpoint.extraCaCertificates)
    , _trustSystemAnchors(endpoint.trustSystemAnchors)
    , _options(std::move(options))
    , _context(context)
    , _done(std::move(done))
    , _deadline(new QTimer(this)) {
    _deadline->setSingleShot(true);
    _deadline->setTimerType(Qt::PreciseTimer);
    connect(_deadline, &QTimer::timeout, this, &HttpsRequest::onDeadline);
    _deadline->start(_options.deadline);
}

HttpsRequest::~HttpsRequest() {
    // An exchange still running ends with this object, and nothing may call back into it.
    // Deleting the reply cancels its request without reporting anything, even when its
    // network thread has already queued an error for it (which abort() would report twice).
    delete _reply;
}

void HttpsRequest::start(const QUrl &url, bool firstRequest) {
    if (firstRequest)
        _origin = url;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // The manager outlives each exchange: no cookie one reply sets is kept or sent again.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // The key goes only to the host the request was meant for, never to a redirect target.
    if (sameOrigin(url, _origin))
        request.setRawHeader(Api::appKeyHeader, QByteArray(BuildConfig::appKey));
    if (!_extraCa.isEmpty() || !_trustSystemAnchors) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(_trustSystemAnchors ? systemAnchors() + _extraCa : _extraCa);
        request.setSslConfiguration(tls);
    }
    if (firstRequest && _options.method == HttpsRequestOptions::Method::Post) {
        request.setRawHeader("Content-Type", _options.contentType);
        _reply = networkAccess()->post(request, _options.body);
    } else {
        _reply = networkAccess()->get(request);
    }
    connect(_reply, &QNetworkReply::finished, this, &HttpsRequest::onFinished);
}

void HttpsRequest::onDeadline() {
    _timedOut = true;
    if (_reply)
        _reply->abort(); // finishes the reply, which reports the time-out
}

void HttpsRequest::onFinished() {
    QNetworkReply *reply = _reply;
    reply->disconnect(this);
    reply->deleteLater();
    _reply = nullptr;

    HttpsReply result;
    if (_timedOut) {
        result.error = QString::fromLatin1(timedOutText);
        complete(std::move(result));
        return;
    }
    // The status decides whenever one arrived: Qt turns some statuses into errors of their own
    // (407 into a proxy error, 400 and 418 into protocol errors), yet they are plain replies.
    // Only a 200 cut short below HTTP is a transport failure, since its body is incomplete.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.statusCode = status.isValid() ? status.toInt() : 0;
    if (!status.isValid() ||
        (result.statusCode == 200 && reply->error() != QNetworkReply::NoError)) {
        result.error = reply->errorString();
        complete(std::move(result));
        return;
    }
    if (result.statusCode == 303 && _redirects < _options.maxSeeOtherRedirects) {
        const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        const QUrl target = reply->url().resolved(location);
        if (location.isEmpty() || !target.isValid() || target.scheme() != QLatin1String("https")) {
            result.error = QStringLiteral("redirect to a missing or non-HTTPS location");
            complete(std::move(result));
            return;
        }
        ++_redirects;
        start(target, false);
        return;
    }
    result.contentType = reply->rawHeader("Content-Type");
    result.body = reply->readAll();
    complete(std::move(result));
}

void HttpsRequest::complete(HttpsReply reply) {
    _deadline->stop();
    // Delivered from the event loop rather than from inside the network reply's signal, so the
    // callee may freely destroy the context (and with it this object). A context that is gone,
    // or goes before the event is delivered, drops it.
    if (_context) {
        QMetaObject::invokeMethod(
            _context, [done = std::move(_done), reply = std::move(reply)] { done(reply); },
            Qt::QueuedConnection);
    }
    deleteLater();
}
