#pragma once

#include "services/service_endpoint.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

struct ContactMessage {
    QString name, email, message; // already trimmed by the caller
};

// Posts a contact message to the website's contact endpoint.
class ContactApi : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDeadline{10000};
    static constexpr int maxRedirects = 5;

    explicit ContactApi(QObject *parent = nullptr); // ServiceEndpoint::web()
    ContactApi(ServiceEndpoint endpoint, QObject *parent = nullptr);

    // Compact UTF-8 JSON with the members "name", "email", "message" in that order.
    static QByteArray document(const ContactMessage &message);
    // done(true) only for a final status 200; false for every failure. `done` runs once, on the
    // UI thread, only while `context` lives. The request itself runs to its end or its deadline
    // even when the context is gone first: a message being sent is delivered all the same.
    virtual void submit(const ContactMessage &message, QObject *context,
                        std::function<void(bool ok)> done);

    void setDeadline(std::chrono::milliseconds deadline);
    std::chrono::milliseconds deadline() const { return _deadline; }

private:
    ServiceEndpoint _endpoint;
    std::chrono::milliseconds _deadline = defaultDeadline;
};
