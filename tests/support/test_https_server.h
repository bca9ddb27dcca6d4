#pragma once

#include "services/service_endpoint.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QSslServer>
#include <chrono>
#include <functional>

// A request as the test server received it.
struct ReceivedRequest {
    QByteArray method;                            // "GET", "POST", ...
    QByteArray path;                              // as on the request line
    QList<QPair<QByteArray, QByteArray>> headers; // in the order received
    QByteArray body;

    // The first value of a header, its name compared case-insensitively; empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
};

// How the test server answers one request.
struct CannedReply {
    int status = 200;
    QByteArray contentType = "application/json"; // empty: no Content-Type header
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // extra headers, e.g. {"Location", "/next"}
    std::chrono::milliseconds delay{0};           // wait before the status line
    std::chrono::milliseconds dripInterval{0};    // > 0: the body one byte per interval
    qsizetype dropAfter = -1; // >= 0: close the connection after this many body bytes
                              // (Content-Length still announces the whole body)

    static CannedReply json(const QByteArray &body, int status = 200);
    static CannedReply redirect(int status, const QByteArray &location);
};
Q_DECLARE_METATYPE(CannedReply)

// A minimal HTTP/1.1 server over TLS on 127.0.0.1 with a free port, for client tests.
//
//   TestHttpsServer server;                       // trusted certificate for 127.0.0.1
//   server.setReply(CannedReply::json(R"({"status":"successful","price":5})"));
//   GoldApi api(server.endpoint());               // or ServiceEndpoint::overrideApi(...)
//   ... QTRY_COMPARE(server.requests().size(), 1); server.requests().first().header("X-App-Auth")
//
// Every request gets the reply set with setReply() (at first: 200, empty JSON body), or the
// handler's answer when one is set.
// Connections are kept alive between requests, as HTTP/1.1 does by default.
class TestHttpsServer : public QObject {
    Q_OBJECT
public:
    enum class Certificate {
        Trusted,         // 127.0.0.1 and localhost, issued by the test authority
        UntrustedIssuer, // 127.0.0.1 and localhost, issued by an authority nobody trusts
        WrongHostName,   // issued by the test authority for another host name only
    };
    Q_ENUM(Certificate)

    explicit TestHttpsServer(Certificate certificate = Certificate::Trusted,
                             QObject *parent = nullptr);
    ~TestHttpsServer() override;

    quint16 port() const;
    // "127.0.0.1:<port>", trusting the test authority only.
    ServiceEndpoint endpoint() const;

    void setReply(const CannedReply &reply);
    void setHandler(std::function<CannedReply(const ReceivedRequest &)> handler);
    // From now on requests are read and recorded but answered only when released, so a test
    // can act while a request is certainly in flight.
    void holdReplies();
    // Answers every held request (each after its own delay) and stops holding.
    void releaseHeldReplies();
    bool holdingReplies() const { return _holding; }

    const QList<ReceivedRequest> &requests() const { return _requests; }
    int connectionsOpened() const { return _opened; } // after a completed TLS handshake
    int connectionsClosed() const { return _closed; }

signals:
    void requestReceived();
    void connectionClosed();
    void heldRepliesReleased();

private:
    friend class TestHttpConnection;
    CannedReply answer(const ReceivedRequest &request);
    void noteClosed();

    QSslServer _server;
    std::function<CannedReply(const ReceivedRequest &)> _handler;
    CannedReply _reply;
    QList<ReceivedRequest> _requests;
    int _opened = 0;
    int _closed = 0;
    bool _holding = false;
};
