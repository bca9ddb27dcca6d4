#pragma once

#include "services/service_endpoint.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>

class QNetworkReply;
class QTimer;

// What one exchange ended with.
struct HttpsReply {
    int statusCode = 0;     // HTTP status of the last reply; 0 when none arrived
    QByteArray contentType; // its Content-Type header, as received
    QByteArray body;        // its complete body
    QString error;          // set when the exchange failed below HTTP (connection, TLS, deadline)

    bool failed() const { return !error.isEmpty(); }
};

struct HttpsRequestOptions {
    enum class Method { Get, Post };
    Method method = Method::Get;
    QString path;           // absolute path on the endpoint's host, e.g. "/api/x.php"
    QByteArray contentType; // POST only
    QByteArray body;        // POST only
    std::chrono::milliseconds deadline{15000}; // from the start to the last byte of the body
    int maxSeeOtherRedirects = 0;              // 303 replies followed as a GET of their Location
    // true: the exchange runs to its end (or its deadline) even after the context is gone, as
    // a message being sent must; only the completion is dropped with the context.
    bool outlivesContext = false;
};

// One HTTPS exchange with the app key, through the app's one network manager (so connections
// and TLS sessions are reused): the platform's certificate and host name checks (plus the
// endpoint's extra authorities) and an overall deadline. Redirects other than the allowed 303s
// are returned as they are.
class HttpsRequest final : public QObject {
public:
    using Done = std::function<void(const HttpsReply &)>;

    // `done` runs once, queued on `context`'s thread. Destroying `context` first drops it and,
    // unless the options say the exchange outlives its context, aborts the exchange.
    static void send(const ServiceEndpoint &endpoint, const HttpsRequestOptions &options,
                     QObject *context, Done done);

    static constexpr const char *timedOutText = "request timed out";

    ~HttpsRequest() override;

private:
    HttpsRequest(const ServiceEndpoint &endpoint, HttpsRequestOptions options, QObject *owner,
                 QObject *context, Done done);
    void start(const QUrl &url, bool firstRequest);
    void onFinished();
    void onDeadline();
    void complete(HttpsReply reply);

    QList<QSslCertificate> _extraCa;
    bool _trustSystemAnchors;
    HttpsRequestOptions _options;
    QPointer<QObject> _context;
    Done _done;
    QTimer *_deadline;              // child
    QPointer<QNetworkReply> _reply; // the app's network manager's child
    QUrl _origin;
    int _redirects = 0;
    bool _timedOut = false;
};
