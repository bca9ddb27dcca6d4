#pragma once

#include "utils/message_bar_queue.h"
#include "utils/text_controller.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>

class ContactApi;

// The contact form: its four texts, whether a message is on its way, and the submission.
// Created by the contact screen and gone with it; every wait ends in a completion bound to this
// object, so nothing reaches the screen once it has been left.
class ContactUsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TextController *nameController READ nameController CONSTANT)
    Q_PROPERTY(TextController *emailController READ emailController CONSTANT)
    Q_PROPERTY(TextController *messageController READ messageController CONSTANT)
    Q_PROPERTY(TextController *honeypotController READ honeypotController CONSTANT)
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)
    // The product's domain as the website card shows it, and the address that the card opens.
    Q_PROPERTY(QString websiteDomain READ websiteDomain CONSTANT)
    Q_PROPERTY(QUrl websiteAddress READ websiteAddress CONSTANT)

public:
    // How long a filled trap field pretends to send.
    static constexpr std::chrono::milliseconds trapPause{1000};

    explicit ContactUsScreenState(QObject *parent = nullptr);
    ~ContactUsScreenState() override;

    TextController *nameController() const { return m_nameController; }
    TextController *emailController() const { return m_emailController; }
    TextController *messageController() const { return m_messageController; }
    TextController *honeypotController() const { return m_honeypotController; }
    bool isSending() const { return m_isSending; }
    const QString &websiteDomain() const { return m_websiteDomain; }
    QUrl websiteAddress() const;

    // The send button's action; does nothing while a submission is under way.
    Q_INVOKABLE void submitMessage();

    // Tests put a scripted or locally pointed client in place of the website's.
    void setContactApi(std::unique_ptr<ContactApi> api);

signals:
    void isSendingChanged();
    // A bottom message bar for the screen to show.
    void messageRequested(const QString &text, MessageBarQueue::Kind kind);

private:
    void setSending(bool sending);

    TextController *m_nameController;
    TextController *m_emailController;
    TextController *m_messageController;
    TextController *m_honeypotController;
    bool m_isSending = false;
    QString m_websiteDomain;
    std::unique_ptr<ContactApi> m_contactApi;
};
