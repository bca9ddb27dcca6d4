#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QPair>

#include <functional>
#include <memory>

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method;
    QByteArray path;     // the target without its query
    HttpHeaders headers; // names in lower case, values trimmed
    QByteArray body;
    QHostAddress peer;

    // The value of the first header of that (lower-case) name, or an empty value.
    QByteArray header(const QByteArray &lowerCaseName) const;
    bool hasHeader(const QByteArray &lowerCaseName) const;
};

struct HttpResponse {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    HttpHeaders headers;

    static HttpResponse json(int status, const QJsonObject &object);
    // {"status":"error","message":…}, the shape of every refusal.
    static HttpResponse error(int status, const QString &message);
};

// Takes the one response to a request, now or later, from any thread. Copies share the
// request; only the first response given counts.
class HttpResponder {
public:
    explicit HttpResponder(std::function<void(HttpResponse)> deliver);
    void send(HttpResponse response) const;

private:
    struct Shared;
    std::shared_ptr<Shared> _shared;
};

using HttpHandler = std::function<void(const HttpRequest &, const HttpResponder &)>;
