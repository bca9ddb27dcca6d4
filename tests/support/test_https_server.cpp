#include "test_https_server.h"

#include "test_certificates.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

QByteArray ReceivedRequest::header(const QByteArray &name) const {
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool ReceivedRequest::hasHeader(const QByteArray &name) const {
    return std::any_of(headers.cbegin(), headers.cend(), [&](const auto &header) {
        return header.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

CannedReply CannedReply::json(const QByteArray &body, int status) {
    CannedReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

CannedReply CannedReply::redirect(int status, const QByteArray &location) {
    CannedReply reply;
    reply.status = status;
    reply.contentType.clear();
    reply.headers = {{"Location", location}};
    return reply;
}

// One accepted connection: parses requests one at a time and plays the canned replies.
class TestHttpConnection : public QObject {
public:
    TestHttpConnection(QSslSocket *socket, TestHttpsServer *server)
        : QObject(server)
        , _socket(socket)
        , _server(server) {
        socket->setParent(this);
        connect(socket, &QSslSocket::readyRead, this, &TestHttpConnection::process);
        connect(socket, &QSslSocket::disconnected, this, [this] {
            _server->noteClosed();
            deleteLater();
        });
        process();
    }

private:
    void process() {
        _buffer += _socket->readAll();
        if (_replying)
            return;
        const qsizetype headerEnd = _buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        ReceivedRequest request;
        const QList<QByteArray> lines = _buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.constFirst().trimmed().split(' ');
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines.at(i).indexOf(':');
            if (colon > 0)
                request.headers.append(
                    {lines.at(i).left(colon).trimmed(), lines.at(i).mid(colon + 1).trimmed()});
        }
        const qsizetype length = request.header("Content-Length").toLongLong();
        if (_buffer.size() < headerEnd + 4 + length)
            return;
        request.body = _buffer.mid(headerEnd + 4, length);
        _buffer.remove(0, headerEnd + 4 + length);

        _replying = true;
        const CannedReply reply = _server->answer(request);
        if (_server->holdingReplies()) {
            connect(
                _server, &TestHttpsServer::heldRepliesReleased, this,
                [this, reply] { sendAfterDelay(reply); }, Qt::SingleShotConnection);
            return;
        }
        sendAfterDelay(reply);
    }

    void sendAfterDelay(const CannedReply &reply) {
        QTimer::singleShot(reply.delay, this, [this, reply] { sendHead(reply); });
    }

    static QByteArray reasonPhrase(int status) {
        switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
        }
    }

    void sendHead(const CannedReply &reply) {
        const bool bodyless = reply.status == 204 || reply.status == 304 || reply.status < 200;
        _body = bodyless ? QByteArray() : reply.body;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                          reasonPhrase(reply.status) + "\r\n";
        if (!reply.contentType.isEmpty())
            head += "Content-Type: " + reply.contentType + "\r\n";
        if (!bodyless)
            head += "Content-Length: " + QByteArray::number(_body.size()) + "\r\n";
        for (const auto &[name, value] : reply.headers)
            head += name + ": " + value + "\r\n";
        _socket->write(head + "\r\n");
        if (reply.dropAfter >= 0)
            _body.truncate(reply.dropAfter);
        _drop = reply.dropAfter >= 0;
        if (reply.dripInterval > std::chrono::milliseconds::zero()) {
            _drip = new QTimer(this);
            connect(_drip, &QTimer::timeout, this, &TestHttpConnection::dripOne);
            _drip->start(reply.dripInterval);
            return;
        }
        _socket->write(_body);
        finishReply();
    }

    void dripOne() {
        if (!_body.isEmpty()) {
            _socket->write(_body.left(1));
            _body.remove(0, 1);
            return;
        }
        _drip->deleteLater();
        _drip = nullptr;
        finishReply();
    }

    void finishReply() {
        if (_drop) {
            _socket->disconnectFromHost(); // after what was written has gone out
            return;
        }
        _replying = false;
        process();
    }

    QSslSocket *_socket;
    TestHttpsServer *_server;
    QByteArray _buffer;
    QByteArray _body;
    QTimer *_drip = nullptr;
    bool _replying = false;
    bool _drop = false;
};

TestHttpsServer::TestHttpsServer(Certificate certificate, QObject *parent)
    : QObject(parent) {
    const TestCertificates &pki = TestCertificates::instance();
    const TestIdentity &identity = certificate == Certificate::Trusted           ? pki.trusted
                                   : certificate == Certificate::UntrustedIssuer ? pki.untrusted
                                                                                 : pki.wrongHost;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(identity.certificate);
    tls.setPrivateKey(identity.key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    _server.setSslConfiguration(tls);
    connect(&_server, &QSslServer::pendingConnectionAvailable, this, [this] {
        while (_server.hasPendingConnections()) {
            auto *socket = qobject_cast<QSslSocket *>(_server.nextPendingConnection());
            ++_opened;
            new TestHttpConnection(socket, this);
        }
    });
    if (!_server.listen(QHostAddress::LocalHost, 0))
        qFatal("test server cannot listen: %s", qPrintable(_server.errorString()));
}

TestHttpsServer::~TestHttpsServer() = default;

quint16 TestHttpsServer::port() const {
    return _server.serverPort();
}

ServiceEndpoint TestHttpsServer::endpoint() const {
    return {QStringLiteral("127.0.0.1:") + QString::number(port()),
            {TestCertificates::instance().ca},
            false};
}

void TestHttpsServer::setReply(const CannedReply &reply) {
    _reply = reply;
}

void TestHttpsServer::holdReplies() {
    _holding = true;
}

void TestHttpsServer::releaseHeldReplies() {
    _holding = false;
    emit heldRepliesReleased();
}

void TestHttpsServer::setHandler(std::function<CannedReply(const ReceivedRequest &)> handler) {
    _handler = std::move(handler);
}

CannedReply TestHttpsServer::answer(const ReceivedRequest &request) {
    _requests.append(request);
    emit requestReceived();
    return _handler ? _handler(request) : _reply;
}

void TestHttpsServer::noteClosed() {
    ++_closed;
    emit connectionClosed();
}
