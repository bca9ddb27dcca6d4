#include "https_server.h"

#include <QFile>
#include <QSslKey>
#include <QSslSocket>

HttpsServer::HttpsServer(HttpHandler handler, const ServiceLimits &limits, QObject *parent)
    : QObject(parent)
    , _server(this)
    , _handler(std::move(handler))
    , _limits(limits) {
    connect(&_server, &QSslServer::pendingConnectionAvailable, this, &HttpsServer::acceptPending);
}

std::optional<QSslConfiguration> HttpsServer::tlsFromFiles(const QString &certificateFile,
                                                           const QString &keyFile, QString *error) {
    if (certificateFile.isEmpty() || keyFile.isEmpty()) {
        *error = QStringLiteral("give the server's certificate (--cert) and key (--key)");
        return std::nullopt;
    }
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(certificateFile);
    if (chain.isEmpty()) {
        *error = QStringLiteral("no PEM certificate in %1").arg(certificateFile);
        return std::nullopt;
    }
    QFile file(keyFile);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(keyFile, file.errorString());
        return std::nullopt;
    }
    const QByteArray pem = file.readAll();
    QSslKey key;
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Ec, QSsl::Rsa}) {
        key = QSslKey(pem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key.isNull())
            break;
    }
    if (key.isNull()) {
        *error = QStringLiteral("no unencrypted EC or RSA private key in %1").arg(keyFile);
        return std::nullopt;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

bool HttpsServer::listen(const QHostAddress &address, quint16 port, const QSslConfiguration &tls,
                         QString *error) {
    _server.setSslConfiguration(tls);
    if (!_server.listen(address, port)) {
        *error = QStringLiteral("cannot listen on %1 port %2: %3")
                     .arg(address.toString())
                     .arg(port)
                     .arg(_server.errorString());
        return false;
    }
    return true;
}

void HttpsServer::acceptPending() {
    while (_server.hasPendingConnections()) {
        auto *socket = qobject_cast<QSslSocket *>(_server.nextPendingConnection());
        if (!socket)
            continue;
        if (_openConnections >= _limits.maxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++_openConnections;
        auto *connection = new HttpConnection(socket, _handler, _limits, this);
        connect(connection, &HttpConnection::closed, this, [this, connection] {
            --_openConnections;
            connection->deleteLater();
        });
    }
}
