#include "services/contact_api.h"

#include "services/https_request.h"

namespace {
// A JSON string literal: quotes, backslashes and control characters escaped, the rest as is.
void appendJsonString(QByteArray &out, const QString &text) {
    out += '"';
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += "\\u00" +
                       QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    out += '"';
}
} // namespace

ContactApi::ContactApi(QObject *parent)
    : ContactApi(ServiceEndpoint::web(), parent) {}

ContactApi::ContactApi(ServiceEndpoint endpoint, QObject *parent)
    : QObject(parent)
    , _endpoint(std::move(endpoint)) {}

QByteArray ContactApi::document(const ContactMessage &message) {
    QByteArray out = "{\"name\":";
    appendJsonString(out, message.name);
    out += ",\"email\":";
    appendJsonString(out, message.email);
    out += ",\"message\":";
    appendJsonString(out, message.message);
    out += '}';
    return out;
}

void ContactApi::submit(const ContactMessage &message, QObject *context,
                        std::function<void(bool ok)> done) {
    HttpsRequestOptions options;
    options.method = HttpsRequestOptions::Method::Post;
    options.path = QStringLiteral("/api/contact_submit.php");
    options.contentType = "application/json";
    options.body = document(message);
    options.deadline = _deadline;
    options.maxSeeOtherRedirects = maxRedirects;
    options.outlivesContext = true;
    HttpsRequest::send(_endpoint, options, context,
                       [done = std::move(done)](const HttpsReply &reply) {
                           done(!reply.failed() && reply.statusCode == 200);
                       });
}

void ContactApi::setDeadline(std::chrono::milliseconds deadline) {
    _deadline = deadline;
}
