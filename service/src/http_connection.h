#pragma once

#include "http_message.h"
#include "service_config.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QSslSocket;

using HttpHandler = std::function<HttpResponse(const HttpRequest &)>;

// One client connection speaking HTTP/1.1 (keep-alive, pipelining, Content-Length bodies).
// Every request must fit the limits before any of it is buffered past them: the head within
// maxHeadBytes, the body within the configured maximum, the whole within the request timeout.
class HttpConnection : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype maxHeadBytes = 16 * 1024;
    static constexpr int maxHeaderCount = 100;

    // Takes the socket over as its child.
    HttpConnection(QSslSocket *socket, HttpHandler handler, const ServiceLimits &limits,
                   QObject *parent);

signals:
    void closed();

private:
    void readIncoming();
    // Parses the head at the start of the buffer; on failure sends the refusal and returns false.
    bool takeHead(qsizetype headLength);
    void respond(const HttpResponse &response, bool keepAlive);
    void refuse(int status, const QString &message);
    void onTimeout();

    QSslSocket *_socket;
    HttpHandler _handler;
    ServiceLimits _limits;
    QTimer _timer;
    QByteArray _buffer;
    HttpRequest _request;
    bool _haveHead = false;
    bool _keepAlive = true;
    qint64 _bodyLength = 0;
    // Bytes of a refused, oversized body still to be read and dropped before answering 413.
    qint64 _discardRemaining = 0;
    bool _closing = false;
};
