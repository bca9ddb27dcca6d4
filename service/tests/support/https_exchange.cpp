#include "https_exchange.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QSslSocket>
#include <QUrl>

QByteArray HttpsReply::header(const QByteArray &name) const {
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

HttpsClient::HttpsClient(quint16 port, QSslConfiguration tls)
    : _port(port)
    , _tls(std::move(tls)) {}

QNetworkReply *HttpsClient::start(QNetworkAccessManager &manager, const QByteArray &method,
                                  const QString &path,
                                  const QList<QPair<QByteArray, QByteArray>> &headers,
                                  const QByteArray &body) const {
    QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(_port).arg(path)));
    request.setSslConfiguration(_tls);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    return manager.sendCustomRequest(request, method, body);
}

HttpsReply HttpsClient::collect(QNetworkReply *reply) {
    HttpsReply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = reply->rawHeader("Content-Type");
    result.headers = reply->rawHeaderPairs();
    result.body = reply->readAll();
    result.error = reply->error();
    return result;
}

HttpsReply HttpsClient::send(const QByteArray &method, const QString &path,
                             const QList<QPair<QByteArray, QByteArray>> &headers,
                             const QByteArray &body) const {
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(start(manager, method, path, headers, body));
    if (!reply->isFinished()) {
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        finished.wait(15000);
    }
    return collect(reply.get());
}

QByteArray HttpsClient::sendRaw(const QByteArray &bytes) const {
    // The server runs on this thread, so only waits that spin the event loop may be used.
    QSslSocket socket;
    socket.setSslConfiguration(_tls);
    QSignalSpy encrypted(&socket, &QSslSocket::encrypted);
    QSignalSpy disconnected(&socket, &QSslSocket::disconnected);
    QByteArray received;
    QObject::connect(&socket, &QSslSocket::readyRead, &socket,
                     [&received, &socket] { received += socket.readAll(); });
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), _port);
    if (!encrypted.wait(10000))
        return {};
    socket.write(bytes);
    if (disconnected.isEmpty())
        disconnected.wait(5000);
    return received + socket.readAll();
}
