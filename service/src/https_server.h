#pragma once

#include "http_connection.h"

#include <QSslConfiguration>
#include <QSslServer>

#include <optional>

// Accepts TLS connections and hands each to an HttpConnection running the handler.
class HttpsServer : public QObject {
    Q_OBJECT

public:
    HttpsServer(HttpHandler handler, const ServiceLimits &limits, QObject *parent = nullptr);

    // The server's certificate chain and key from PEM files, TLS 1.2 or later.
    static std::optional<QSslConfiguration> tlsFromFiles(const QString &certificateFile,
                                                         const QString &keyFile, QString *error);
    bool listen(const QHostAddress &address, quint16 port, const QSslConfiguration &tls,
                QString *error);
    quint16 port() const { return _server.serverPort(); }

private:
    void acceptPending();

    QSslServer _server;
    HttpHandler _handler;
    ServiceLimits _limits;
    int _openConnections = 0;
};
