#include "http_connection.h"

#include <QSslSocket>

namespace {

// Pipelined requests stop being read while this much of the replies is still unsent.
constexpr qint64 maxUnsentBytes = 1024 * 1024;
// An oversized body up to this size is read and dropped, so that the client sees the 413
// instead of a reset connection.
constexpr qint64 maxDiscardBytes = 1024 * 1024;
constexpr int closeGraceMs = 5000;

bool isToken(const QByteArray &text) {
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') ||
                             QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
        if (!allowed)
            return false;
    }
    return true;
}

bool hasToken(const QByteArray &list, const QByteArray &token) {
    for (const QByteArray &item : list.split(','))
        if (item.trimmed().toLower() == token)
            return true;
    return false;
}

} // namespace

HttpConnection::HttpConnection(QSslSocket *socket, HttpHandler handler, const ServiceLimits &limits,
                               QObject *parent)
    : QObject(parent)
    , _socket(socket)
    , _handler(std::move(handler))
    , _limits(limits) {
    _socket->setParent(this);
    _socket->setReadBufferSize(256 * 1024);
    _request.peer = _socket->peerAddress();
    connect(_socket, &QSslSocket::readyRead, this, &HttpConnection::readIncoming);
    connect(_socket, &QSslSocket::encryptedBytesWritten, this, &HttpConnection::readIncoming);
    connect(_socket, &QSslSocket::disconnected, this, &HttpConnection::closed);
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &HttpConnection::onTimeout);
    _timer.start(_limits.requestTimeoutMs);
    // Bytes may have arrived with the handshake.
    QMetaObject::invokeMethod(this, &HttpConnection::readIncoming, Qt::QueuedConnection);
}

void HttpConnection::onTimeout() {
    if (_closing) {
        _socket->abort();
        return;
    }
    if (_haveHead || !_buffer.isEmpty())
        refuse(408, QStringLiteral("request timeout"));
    else
        refuse(0, {});
}

void HttpConnection::readIncoming() {
    if (_closing) {
        _socket->readAll();
        return;
    }
    if (_socket->bytesToWrite() > maxUnsentBytes)
        return;
    _buffer += _socket->readAll();
    while (!_closing) {
        if (_discardRemaining > 0) {
            const qint64 dropped = std::min<qint64>(_discardRemaining, _buffer.size());
            _buffer.remove(0, dropped);
            _discardRemaining -= dropped;
            if (_discardRemaining > 0)
                return;
            refuse(413, QStringLiteral("the body is too large"));
            return;
        }
        if (!_haveHead) {
            // Blank lines before a request are allowed.
            while (_buffer.startsWith("\r\n"))
                _buffer.remove(0, 2);
            const qsizetype end = _buffer.indexOf("\r\n\r\n");
            if (end < 0 || end > maxHeadBytes) {
                if (end > maxHeadBytes || _buffer.size() > maxHeadBytes)
                    refuse(431, QStringLiteral("the request head is too large"));
                return;
            }
            if (!takeHead(end))
                return;
            if (_discardRemaining > 0)
                continue;
        }
        if (_buffer.size() < _bodyLength)
            return;
        _request.body = _buffer.left(_bodyLength);
        _buffer.remove(0, _bodyLength);
        _haveHead = false;
        respond(_handler(_request), _keepAlive);
        if (_socket->bytesToWrite() > maxUnsentBytes)
            return;
    }
}

bool HttpConnection::takeHead(qsizetype headLength) {
    const QList<QByteArray> lines = _buffer.left(headLength).split('\n');
    _buffer.remove(0, headLength + 4);

    const QList<QByteArray> requestLine =
        lines.first().chopped(lines.first().endsWith('\r') ? 1 : 0).split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine[0]) || !requestLine[1].startsWith('/')) {
        refuse(400, QStringLiteral("malformed request line"));
        return false;
    }
    const QByteArray &version = requestLine[2];
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        refuse(version.startsWith("HTTP/") ? 505 : 400, QStringLiteral("unsupported HTTP version"));
        return false;
    }
    if (lines.size() - 1 > maxHeaderCount) {
        refuse(431, QStringLiteral("too many headers"));
        return false;
    }

    HttpRequest request;
    request.peer = _request.peer;
    request.method = requestLine[0];
    const QByteArray &target = requestLine[1];
    const qsizetype queryStart = target.indexOf('?');
    request.path = queryStart < 0 ? target : target.left(queryStart);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = colon < 0 ? QByteArray() : line.left(colon);
        // Folded lines and spaces before the colon are refused, as they hide header names.
        if (!isToken(name)) {
            refuse(400, QStringLiteral("malformed header"));
            return false;
        }
        request.headers.append({name.toLower(), line.mid(colon + 1).trimmed()});
    }

    const bool http11 = version == "HTTP/1.1";
    if (http11 && !request.hasHeader("host")) {
        refuse(400, QStringLiteral("missing Host header"));
        return false;
    }
    if (request.hasHeader("transfer-encoding")) {
        refuse(501, QStringLiteral("transfer encodings are not supported"));
        return false;
    }
    std::optional<qint64> length;
    for (const auto &[name, value] : std::as_const(request.headers)) {
        if (name != "content-length")
            continue;
        bool ok = value.size() <= 15 && !value.isEmpty();
        for (const char c : value)
            ok = ok && c >= '0' && c <= '9';
        const qint64 parsed = ok ? value.toLongLong() : -1;
        if (!ok || (length && *length != parsed)) {
            refuse(400, QStringLiteral("malformed Content-Length"));
            return false;
        }
        length = parsed;
    }
    const QByteArray connection = request.header("connection");
    _keepAlive = http11 ? !hasToken(connection, "close") : hasToken(connection, "keep-alive");
    _bodyLength = length.value_or(0);
    const bool expectsContinue = http11 && hasToken(request.header("expect"), "100-continue");
    if (_bodyLength > _limits.maxBodyBytes) {
        // A client waiting for 100 Continue sends no body, so it can be answered at once.
        if (expectsContinue || _bodyLength - _limits.maxBodyBytes > maxDiscardBytes) {
            refuse(413, QStringLiteral("the body is too large"));
            return false;
        }
        _discardRemaining = _bodyLength;
        return true;
    }
    if (expectsContinue)
        _socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    _request = std::move(request);
    _haveHead = true;
    return true;
}

void HttpConnection::respond(const HttpResponse &response, bool keepAlive) {
    _socket->write(response.serialize(keepAlive));
    if (keepAlive) {
        _timer.start(_limits.requestTimeoutMs);
        return;
    }
    _closing = true;
    _buffer.clear();
    _timer.start(closeGraceMs);
    _socket->disconnectFromHost();
}

void HttpConnection::refuse(int status, const QString &message) {
    if (status == 0) {
        _closing = true;
        _timer.start(closeGraceMs);
        _socket->disconnectFromHost();
        return;
    }
    respond(HttpResponse::error(status, message), false);
}
