#pragma once

#include "http_message.h"
#include "service_config.h"

#include <QByteArray>
#include <QHostAddress>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

struct MHD_Daemon;
struct MHD_Connection;

// The server's certificate chain and private key, in PEM.
struct TlsCredentials {
    QByteArray certificatePem;
    QByteArray keyPem;
};

// HTTPS on libmicrohttpd, which owns the connections, the protocol, timeouts and the TLS
// handshakes on a pool of threads. The handler is called on those threads, may answer later
// from any thread, and must not block: the connection waits suspended, costing no thread.
// Past maxConnections requests under way, new ones get 503 with Retry-After; connections
// themselves are cut only far above that, or past the per-address limit.
class HttpsServer {
public:
    static constexpr qsizetype maxHeadBytes = 16 * 1024;
    static constexpr int maxHeaderCount = 100;

    HttpsServer(HttpHandler handler, const ServiceLimits &limits);
    ~HttpsServer();
    HttpsServer(const HttpsServer &) = delete;
    HttpsServer &operator=(const HttpsServer &) = delete;

    // Reads and checks the PEM files of the certificate chain and its unencrypted key.
    static std::optional<TlsCredentials> tlsFromFiles(const QString &certificateFile,
                                                      const QString &keyFile, QString *error);
    bool listen(const QHostAddress &address, quint16 port, const TlsCredentials &tls,
                QString *error);
    quint16 port() const { return _port; }

private:
    struct Exchange;
    struct Callbacks;
    friend struct Callbacks;
    struct DaemonStop {
        void operator()(MHD_Daemon *daemon) const;
    };
    // An answer under way was given (or a request taken for one was refused after all).
    void answered();

    HttpHandler _handler;
    ServiceLimits _limits;
    TlsCredentials _tls;
    quint16 _port = 0;
    std::atomic<int> _requestsUnderWay = 0;
    std::atomic<int> _unanswered = 0; // handed to the handler, not yet answered
    std::atomic<bool> _stopping = false;
    std::mutex _stopMutex;
    std::condition_variable _allAnswered; // signalled, while stopping, by the last answer
    // Last, so that the library stops while everything its callbacks reach still exists.
    std::unique_ptr<MHD_Daemon, DaemonStop> _daemon;
};
