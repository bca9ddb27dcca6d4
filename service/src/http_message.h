#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QPair>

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
    // The status line, headers and body, ready to send.
    QByteArray serialize(bool keepAlive) const;
};
