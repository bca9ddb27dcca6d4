#include "http_message.h"

#include "protocol/replies.h"

#include <QJsonDocument>

#include <atomic>

QByteArray HttpRequest::header(const QByteArray &lowerCaseName) const {
    for (const auto &[name, value] : headers) {
        if (name == lowerCaseName)
            return value;
    }
    return {};
}

bool HttpRequest::hasHeader(const QByteArray &lowerCaseName) const {
    for (const auto &entry : headers) {
        if (entry.first == lowerCaseName)
            return true;
    }
    return false;
}

HttpResponse HttpResponse::json(int status, const QJsonObject &object) {
    return {status,
            "application/json; charset=utf-8",
            QJsonDocument(object).toJson(QJsonDocument::Compact),
            {}};
}

HttpResponse HttpResponse::error(int status, const QString &message) {
    return json(status, {{QLatin1String(Reply::status), QLatin1String(Reply::error)},
                         {QLatin1String(Reply::message), message}});
}

struct HttpResponder::Shared {
    std::function<void(HttpResponse)> deliver;
    std::atomic<bool> sent = false;
};

HttpResponder::HttpResponder(std::function<void(HttpResponse)> deliver)
    : _shared(std::make_shared<Shared>()) {
    _shared->deliver = std::move(deliver);
}

void HttpResponder::send(HttpResponse response) const {
    if (!_shared->sent.exchange(true))
        _shared->deliver(std::move(response));
}
