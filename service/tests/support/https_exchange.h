#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPair>
#include <QSslConfiguration>

// What came back from one request.
struct HttpsReply {
    int status = 0; // 0 when no HTTP reply arrived
    QByteArray contentType;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray header(const QByteArray &name) const;
    QList<QPair<QByteArray, QByteArray>> headers;
};

// A client of the service under test on 127.0.0.1, trusting the test CA.
class HttpsClient {
public:
    HttpsClient(quint16 port, QSslConfiguration tls);

    QNetworkReply *start(QNetworkAccessManager &manager, const QByteArray &method,
                         const QString &path, const QList<QPair<QByteArray, QByteArray>> &headers,
                         const QByteArray &body = {}) const;
    // Sends one request and waits for its reply.
    HttpsReply send(const QByteArray &method, const QString &path,
                    const QList<QPair<QByteArray, QByteArray>> &headers,
                    const QByteArray &body = {}) const;
    // Writes raw bytes on a fresh TLS connection and returns all that comes back until the
    // server closes it (or a few seconds pass).
    QByteArray sendRaw(const QByteArray &bytes) const;

    static HttpsReply collect(QNetworkReply *reply);

private:
    quint16 _port;
    QSslConfiguration _tls;
};
