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
        , m_socket(socket)
        , m_server(server) {
        socket->setParent(this);
        connect(socket, &QSslSocket::readyRead, this, &TestHttpConnection::process);
        connect(socket, &QSslSocket::disconnected, this, [this] {
            m_server->noteClosed();
            deleteLater();
        });
        process();
    }

private:
    void process() {
        m_buffer += m_socket->readAll();
        if (m_replying)
            return;
        const qsizetype headerEnd = m_buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        ReceivedRequest request;
        const QList<QByteArray> lines = m_buffer.left(headerEnd).split('\n');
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
        if (m_buffer.size() < headerEnd + 4 + length)
            return;
        request.body = m_buffer.mid(headerEnd + 4, length);
        m_buffer.remove(0, headerEnd + 4 + length);

        m_replying = true;
        const CannedReply reply = m_server->answer(request);
        if (m_server->holdingReplies()) {
            connect(
                m_server, &TestHttpsServer::heldRepliesReleased, this,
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
        m_body = bodyless ? QByteArray() : reply.body;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                          reasonPhrase(reply.status) + "\r\n";
        if (!reply.contentType.isEmpty())
            head += "Content-Type: " + reply.contentType + "\r\n";
        if (!bodyless)
            head += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
        for (const auto &[name, value] : reply.headers)
            head += name + ": " + value + "\r\n";
        m_socket->write(head + "\r\n");
        if (reply.dropAfter >= 0)
            m_body.truncate(reply.dropAfter);
        m_drop = reply.dropAfter >= 0;
        if (reply.dripInterval > std::chrono::milliseconds::zero()) {
            m_drip = new QTimer(this);
            connect(m_drip, &QTimer::timeout, this, &TestHttpConnection::dripOne);
            m_drip->start(reply.dripInterval);
            return;
        }
        m_socket->write(m_body);
        finishReply();
    }

    void dripOne() {
        if (!m_body.isEmpty()) {
            m_socket->write(m_body.left(1));
            m_body.remove(0, 1);
            return;
        }
        m_drip->deleteLater();
        m_drip = nullptr;
        finishReply();
    }

    void finishReply() {
        if (m_drop) {
            m_socket->disconnectFromHost(); // after what was written has gone out
            return;
        }
        m_replying = false;
        process();
    }

    QSslSocket *m_socket;
    TestHttpsServer *m_server;
    QByteArray m_buffer;
    QByteArray m_body;
    QTimer *m_drip = nullptr;
    bool m_replying = false;
    bool m_drop = false;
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
    m_server.setSslConfiguration(tls);
    connect(&m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
        while (m_server.hasPendingConnections()) {
            auto *socket = qobject_cast<QSslSocket *>(m_server.nextPendingConnection());
            ++m_opened;
            new TestHttpConnection(socket, this);
        }
    });
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("test server cannot listen: %s", qPrintable(m_server.errorString()));
}

TestHttpsServer::~TestHttpsServer() = default;

quint16 TestHttpsServer::port() const {
    return m_server.serverPort();
}

ServiceEndpoint TestHttpsServer::endpoint() const {
    return {QStringLiteral("127.0.0.1:") + QString::number(port()),
            {TestCertificates::instance().ca},
            false};
}

void TestHttpsServer::setReply(const CannedReply &reply) {
    m_reply = reply;
}

void TestHttpsServer::holdReplies() {
    m_holding = true;
}

void TestHttpsServer::releaseHeldReplies() {
    m_holding = false;
    emit heldRepliesReleased();
}

void TestHttpsServer::setHandler(std::function<CannedReply(const ReceivedRequest &)> handler) {
    m_handler = std::move(handler);
}

CannedReply TestHttpsServer::answer(const ReceivedRequest &request) {
    m_requests.append(request);
    emit requestReceived();
    return m_handler ? m_handler(request) : m_reply;
}

void TestHttpsServer::noteClosed() {
    ++m_closed;
    emit connectionClosed();
}
