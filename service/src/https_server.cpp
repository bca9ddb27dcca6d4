#include "https_server.h"

#include "error_log.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QThread>

#include <microhttpd.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// TLS 1.2 only with forward-secret key exchange and AEAD ciphers; TLS 1.3 as GnuTLS has it.
constexpr char tlsPriorities[] =
    "NORMAL:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2:-KX-ALL:+ECDHE-ECDSA:+ECDHE-RSA:-CIPHER-ALL:"
    "+AES-128-GCM:+AES-256-GCM:+CHACHA20-POLY1305:-MAC-ALL:+AEAD:%SERVER_PRECEDENCE";

// Connections are cut (by the library, without a reply) only at this many times the number of
// requests that may be under way; below it, a busy server answers 503.
constexpr int connectionsPerRequestSlot = 4;

bool hasControlCharacter(const char *value, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7f)
            return true;
    }
    return false;
}

// Where one header's name starts and its value, as the library hands it over, ends.
struct HeaderSpan {
    const char *name;
    const char *valueEnd;
};

// libmicrohttpd 0.9.75 reads a header's value only up to a NUL, so a client could hide bytes
// after one. The header lines stay where they arrived in the connection's buffer, with the CR
// and LF that end a line overwritten by NULs, and the head ends at the request line's start
// plus the head's size. So between the end of a value and the next name there is only a line
// end (CR LF or LF, two or one NULs), and after the last value two line ends: anything else,
// or more NULs, means the value held a NUL. Where the spans are not laid out like that (the
// library moved them) nothing is concluded. A NUL right before a bare LF hides nothing and
// looks like CR LF, so it passes.
bool valueHidesBytesAfterNul(const std::vector<HeaderSpan> &spans, const char *headEnd) {
    constexpr std::ptrdiff_t lineEnd = 2;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const bool last = i + 1 == spans.size();
        const char *gapEnd = last ? headEnd : spans[i + 1].name;
        const std::ptrdiff_t gap = gapEnd - spans[i].valueEnd;
        if (gap <= 0 || gap > 64)
            return false;
        if (gap > (last ? 2 * lineEnd : lineEnd) ||
            std::any_of(spans[i].valueEnd, gapEnd, [](char c) { return c != '\0'; }))
            return true;
    }
    return false;
}

QHostAddress peerOf(MHD_Connection *connection) {
    const MHD_ConnectionInfo *info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    return info && info->client_addr ? QHostAddress(info->client_addr) : QHostAddress();
}

void logFromLibrary(void *, const char *format, va_list arguments) {
    char line[512];
    std::vsnprintf(line, sizeof line, format, arguments);
    logError("http", QString::fromLocal8Bit(line).trimmed());
}

} // namespace

// One request on its way through the server. The handler's answer may come from another
// thread while the connection is suspended, hence the lock.
struct HttpsServer::Exchange {
    HttpsServer *server = nullptr;
    MHD_Connection *connection = nullptr;
    HttpRequest request;
    bool counted = false;
    bool dispatched = false;
    bool answered = false; // a response is queued
    std::mutex mutex;
    std::optional<HttpResponse> response;
    bool suspended = false;
};

struct HttpsServer::Callbacks {
    static void queue(MHD_Connection *connection, const HttpResponse &response, bool close) {
        MHD_Response *reply = MHD_create_response_from_buffer(
            static_cast<size_t>(response.body.size()), const_cast<char *>(response.body.data()),
            MHD_RESPMEM_MUST_COPY);
        if (!response.contentType.isEmpty())
            MHD_add_response_header(reply, MHD_HTTP_HEADER_CONTENT_TYPE,
                                    response.contentType.constData());
        MHD_add_response_header(reply, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
        MHD_add_response_header(reply, "X-Content-Type-Options", "nosniff");
        MHD_add_response_header(reply, "Strict-Transport-Security", "max-age=31536000");
        for (const auto &[name, value] : response.headers)
            MHD_add_response_header(reply, name.constData(), value.constData());
        if (close)
            MHD_add_response_header(reply, MHD_HTTP_HEADER_CONNECTION, "close");
        MHD_queue_response(connection, static_cast<unsigned>(response.status), reply);
        MHD_destroy_response(reply);
    }

    static void refuse(Exchange &exchange, int status, const QString &message) {
        queue(exchange.connection, HttpResponse::error(status, message), true);
        exchange.answered = true;
    }

    static MHD_Result onRequest(void *context, MHD_Connection *connection, const char *url,
                                const char *method, const char *, const char *uploadData,
                                size_t *uploadDataSize, void **requestContext) {
        auto &server = *static_cast<HttpsServer *>(context);
        if (*requestContext == nullptr) {
            auto exchange =
                std::make_unique<std::shared_ptr<Exchange>>(std::make_shared<Exchange>());
            (*exchange)->server = &server;
            (*exchange)->connection = connection;
            begin(server, **exchange, url, method);
            *requestContext = exchange.release(); // taken back in onCompleted
            return MHD_YES;
        }
        const std::shared_ptr<Exchange> &exchange =
            *static_cast<std::shared_ptr<Exchange> *>(*requestContext);
        if (exchange->answered) {
            // The rest of a refused body is dropped.
            *uploadDataSize = 0;
            return MHD_YES;
        }
        if (*uploadDataSize > 0) {
            if (exchange->request.body.size() + qint64(*uploadDataSize) >
                server._limits.maxBodyBytes) {
                refuse(*exchange, 413, QStringLiteral("the body is too large"));
            } else {
                exchange->request.body.append(uploadData, qsizetype(*uploadDataSize));
            }
            *uploadDataSize = 0;
            return MHD_YES;
        }
        if (!exchange->dispatched) {
            exchange->dispatched = true;
            // Counted before the stop flag is read, so the destructor either sees this
            // request and waits for it, or this request sees the stop and goes no further.
            ++server._unanswered;
            if (server._stopping) {
                server.answered();
                refuse(*exchange, 503, QStringLiteral("service unavailable"));
                return MHD_YES;
            }
            server._handler(exchange->request, HttpResponder([exchange](HttpResponse response) {
                                const std::lock_guard lock(exchange->mutex);
                                exchange->response = std::move(response);
                                if (exchange->suspended) {
                                    exchange->suspended = false;
                                    MHD_resume_connection(exchange->connection);
                                }
                                exchange->server->answered();
                            }));
        }
        const std::lock_guard lock(exchange->mutex);
        if (exchange->response) {
            queue(connection, *exchange->response, false);
            exchange->answered = true;
            return MHD_YES;
        }
        exchange->suspended = true;
        MHD_suspend_connection(connection);
        return MHD_YES;
    }

    // Checks the request's head and either refuses it at once or readies it for the handler.
    static void begin(HttpsServer &server, Exchange &exchange, const char *url,
                      const char *method) {
        exchange.counted = true;
        if (++server._requestsUnderWay > server._limits.maxConnections) {
            HttpResponse busy = HttpResponse::error(503, QStringLiteral("service unavailable"));
            busy.headers.append({QByteArray("Retry-After"), QByteArray("1")});
            queue(exchange.connection, busy, true);
            exchange.answered = true;
            return;
        }
        HttpRequest &request = exchange.request;
        request.method = method;
        const QByteArray target = url;
        if (!target.startsWith('/')) {
            refuse(exchange, 400, QStringLiteral("malformed request line"));
            return;
        }
        request.path = target;
        request.peer = peerOf(exchange.connection);

        struct Scan {
            HttpHeaders *headers;
            qsizetype bytes = 0;
            int hosts = 0;
            int lengths = 0;
            bool controlCharacter = false;
            std::vector<HeaderSpan> spans;
        } scan{&request.headers, 0, 0, 0, false, {}};
        MHD_get_connection_values_n(
            exchange.connection, MHD_HEADER_KIND,
            [](void *context, MHD_ValueKind, const char *key, size_t keySize, const char *value,
               size_t valueSize) {
                auto &scan = *static_cast<Scan *>(context);
                const QByteArray name = QByteArray(key, qsizetype(keySize)).toLower();
                scan.bytes += qsizetype(keySize + valueSize) + 4;
                scan.hosts += name == "host" ? 1 : 0;
                scan.lengths += name == "content-length" ? 1 : 0;
                scan.controlCharacter =
                    scan.controlCharacter || hasControlCharacter(value, valueSize);
                scan.spans.push_back({key, value + valueSize});
                scan.headers->append(QPair<QByteArray, QByteArray>(
                    name, QByteArray(value, qsizetype(valueSize)).trimmed()));
                return MHD_YES;
            },
            &scan);
        if (scan.bytes > maxHeadBytes) {
            refuse(exchange, 431, QStringLiteral("the request head is too large"));
            return;
        }
        if (request.headers.size() > maxHeaderCount) {
            refuse(exchange, 431, QStringLiteral("too many headers"));
            return;
        }
        // Two Hosts or two lengths, or a length beside chunks, are read differently by
        // different servers: a proxy in front might see another request than this one.
        const MHD_ConnectionInfo *head =
            MHD_get_connection_info(exchange.connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
        const bool hiddenBytes =
            head && valueHidesBytesAfterNul(scan.spans, method + head->header_size);
        if (scan.hosts > 1 || scan.lengths > 1 || scan.controlCharacter || hiddenBytes ||
            (scan.lengths > 0 && request.hasHeader("transfer-encoding"))) {
            refuse(exchange, 400, QStringLiteral("malformed header"));
            return;
        }
        const QByteArray length = request.header("content-length");
        if (!length.isEmpty() && length.toLongLong() > server._limits.maxBodyBytes)
            refuse(exchange, 413, QStringLiteral("the body is too large"));
    }

    static void onCompleted(void *context, MHD_Connection *, void **requestContext,
                            MHD_RequestTerminationCode) {
        const std::unique_ptr<std::shared_ptr<Exchange>> exchange(
            static_cast<std::shared_ptr<Exchange> *>(*requestContext));
        *requestContext = nullptr;
        if (exchange && (*exchange)->counted)
            --static_cast<HttpsServer *>(context)->_requestsUnderWay;
    }
};

void HttpsServer::DaemonStop::operator()(MHD_Daemon *daemon) const {
    MHD_stop_daemon(daemon);
}

HttpsServer::HttpsServer(HttpHandler handler, const ServiceLimits &limits)
    : _handler(std::move(handler))
    , _limits(limits) {}

HttpsServer::~HttpsServer() {
    if (!_daemon)
        return;
    // The library must not be stopped with a connection suspended, so new requests are
    // refused and the answers under way (each bounded by the database's time limits) awaited.
    // MHD_quiesce_daemon would close the door instead, but with epoll and a thread pool it
    // races the workers for the listening socket and libmicrohttpd 0.9.75 aborts the process.
    _stopping = true;
    std::unique_lock lock(_stopMutex);
    _allAnswered.wait_for(lock, std::chrono::seconds(30), [this] { return _unanswered == 0; });
}

void HttpsServer::answered() {
    // Signalled under the lock, so the signal cannot fall between the destructor's check and
    // its wait, where it would be lost and the destructor would sleep out the whole bound.
    if (--_unanswered == 0 && _stopping) {
        const std::lock_guard lock(_stopMutex);
        _allAnswered.notify_all();
    }
}

std::optional<TlsCredentials> HttpsServer::tlsFromFiles(const QString &certificateFile,
                                                        const QString &keyFile, QString *error) {
    if (certificateFile.isEmpty() || keyFile.isEmpty()) {
        *error = QStringLiteral("give the server's certificate (--cert) and key (--key)");
        return std::nullopt;
    }
    QFile certificate(certificateFile);
    if (!certificate.open(QIODevice::ReadOnly)) {
        *error =
            QStringLiteral("cannot read %1: %2").arg(certificateFile, certificate.errorString());
        return std::nullopt;
    }
    TlsCredentials tls{certificate.readAll(), {}};
    if (QSslCertificate::fromData(tls.certificatePem).isEmpty()) {
        *error = QStringLiteral("no PEM certificate in %1").arg(certificateFile);
        return std::nullopt;
    }
    QFile file(keyFile);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(keyFile, file.errorString());
        return std::nullopt;
    }
    tls.keyPem = file.readAll();
    bool haveKey = false;
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Ec, QSsl::Rsa})
        haveKey = haveKey || !QSslKey(tls.keyPem, algorithm, QSsl::Pem, QSsl::PrivateKey).isNull();
    if (!haveKey) {
        *error = QStringLiteral("no unencrypted EC or RSA private key in %1").arg(keyFile);
        return std::nullopt;
    }
    return tls;
}

bool HttpsServer::listen(const QHostAddress &address, quint16 port, const TlsCredentials &tls,
                         QString *error) {
    _tls = tls;
    sockaddr_in ipv4{};
    sockaddr_in6 ipv6{};
    const sockaddr *socketAddress = nullptr;
    unsigned int flags = MHD_USE_TLS | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL |
                         MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        ipv6.sin6_family = AF_INET6;
        ipv6.sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&ipv6.sin6_addr, &bytes, sizeof bytes);
        socketAddress = reinterpret_cast<const sockaddr *>(&ipv6);
        flags |= MHD_USE_IPv6;
    } else {
        ipv4.sin_family = AF_INET;
        ipv4.sin_port = htons(port);
        ipv4.sin_addr.s_addr = htonl(address.toIPv4Address());
        socketAddress = reinterpret_cast<const sockaddr *>(&ipv4);
    }
    const unsigned int threads = unsigned(std::max(2, QThread::idealThreadCount()));
    const unsigned int connectionLimit =
        unsigned(_limits.maxConnections) * connectionsPerRequestSlot;
    _daemon.reset(MHD_start_daemon(
        flags, port, nullptr, nullptr, &Callbacks::onRequest, this, MHD_OPTION_EXTERNAL_LOGGER,
        &logFromLibrary, nullptr, MHD_OPTION_SOCK_ADDR, socketAddress, MHD_OPTION_HTTPS_MEM_CERT,
        _tls.certificatePem.constData(), MHD_OPTION_HTTPS_MEM_KEY, _tls.keyPem.constData(),
        MHD_OPTION_HTTPS_PRIORITIES, tlsPriorities, MHD_OPTION_THREAD_POOL_SIZE, threads,
        MHD_OPTION_CONNECTION_LIMIT, connectionLimit, MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        unsigned(_limits.maxConnectionsPerAddress), MHD_OPTION_CONNECTION_TIMEOUT,
        unsigned(std::max(1, _limits.requestTimeoutMs / 1000)), MHD_OPTION_LISTEN_BACKLOG_SIZE,
        1024u, MHD_OPTION_STRICT_FOR_CLIENT, 1, MHD_OPTION_NOTIFY_COMPLETED,
        &Callbacks::onCompleted, this, MHD_OPTION_END));
    if (!_daemon) {
        *error = QStringLiteral("cannot listen on %1 port %2 with this certificate and key")
                     .arg(address.toString())
                     .arg(port);
        return false;
    }
    const MHD_DaemonInfo *info = MHD_get_daemon_info(_daemon.get(), MHD_DAEMON_INFO_BIND_PORT);
    _port = info ? info->port : port;
    return true;
}
