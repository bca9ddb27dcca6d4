#include "services/contact_api.h"

#include "services/https_request.h"

#include "protocol/api.h"

ContactApi::ContactApi(QObject *parent)
    : ContactApi(ServiceEndpoint::web(), parent) {}

ContactApi::ContactApi(ServiceEndpoint endpoint, QObject *parent)
    : QObject(parent)
    , _endpoint(std::move(endpoint)) {}

QByteArray ContactApi::document(const ContactMessage &message) {
    return message.toJson();
}

void ContactApi::submit(const ContactMessage &message, QObject *context,
                        std::function<void(bool ok)> done) {
    HttpsRequestOptions options;
    options.method = HttpsRequestOptions::Method::Post;
    options.path = QLatin1String(Api::contactPath);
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
