#pragma once

#include "views/banner_queue.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>

class ContactApi;

// The contact form: its four texts, whether a message is on its way, the submission, and every
// word the page shows.
// Created by the contact screen and gone with it; every wait ends in a completion bound to this
// object, so nothing reaches the screen once it has been left. A message already on its way is
// still delivered after that.
class ContactUsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The texts as the fields show them; each stops at the longest text the service accepts.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    // The trap field that only form fillers find.
    Q_PROPERTY(QString honeypot READ honeypot WRITE setHoneypot NOTIFY honeypotChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)
    // The product's domain as the website card shows it, and the address that the card opens.
    Q_PROPERTY(QString websiteDomain READ websiteDomain CONSTANT)
    Q_PROPERTY(QUrl websiteAddress READ websiteAddress CONSTANT)

    // The page's own words.
    // The page's header.
    Q_PROPERTY(QString headerTitle READ headerTitle CONSTANT)
    Q_PROPERTY(QString headerSubtitle READ headerSubtitle CONSTANT)
    // The website card's caption (its domain is websiteDomain).
    Q_PROPERTY(QString websiteCaption READ websiteCaption CONSTANT)
    // The form: its heading, the fields' hints (which name them) and the send button.
    Q_PROPERTY(QString formHeading READ formHeading CONSTANT)
    Q_PROPERTY(QString formSubtitle READ formSubtitle CONSTANT)
    Q_PROPERTY(QString nameHint READ nameHint CONSTANT)
    Q_PROPERTY(QString emailHint READ emailHint CONSTANT)
    Q_PROPERTY(QString messageHint READ messageHint CONSTANT)
    Q_PROPERTY(QString honeypotHint READ honeypotHint CONSTANT)
    Q_PROPERTY(QString sendText READ sendText CONSTANT)

public:
    // How long a filled trap field pretends to send.
    static constexpr std::chrono::milliseconds trapPause{1000};

    explicit ContactUsScreenState(QObject *parent = nullptr);
    ~ContactUsScreenState() override;

    const QString &name() const { return _name; }
    const QString &email() const { return _email; }
    const QString &message() const { return _message; }
    const QString &honeypot() const { return _honeypot; }
    void setName(const QString &text);
    void setEmail(const QString &text);
    void setMessage(const QString &text);
    void setHoneypot(const QString &text);
    bool isSending() const { return _isSending; }
    const QString &websiteDomain() const { return _websiteDomain; }
    QUrl websiteAddress() const;
    static QString headerTitle() { return QStringLiteral("پشتیبانی و ارتباطات"); }
    static QString headerSubtitle() { return QStringLiteral("ما در تمام مراحل همراه شما هستیم"); }
    static QString websiteCaption() { return QStringLiteral("وبسایت"); }
    static QString formHeading() { return QStringLiteral("ارسال پیام به ما"); }
    static QString formSubtitle() {
        return QStringLiteral("ما مشتاق شنیدن نظرات و پیشنهادات شما هستیم");
    }
    static QString nameHint() { return QStringLiteral("نام و نام خانوادگی"); }
    static QString emailHint() { return QStringLiteral("ایمیل"); }
    static QString messageHint() { return QStringLiteral("پیام شما"); }
    static QString honeypotHint() { return QStringLiteral("Leave this empty"); }
    static QString sendText() { return QStringLiteral("ارسال پیام"); }

    // The send button's action; does nothing while a submission is under way.
    Q_INVOKABLE void submitMessage();

    // Tests put a scripted or locally pointed client in place of the website's.
    void setContactApi(std::unique_ptr<ContactApi> api);

signals:
    void nameChanged();
    void emailChanged();
    void messageChanged();
    void honeypotChanged();
    void isSendingChanged();
    // A bottom message bar for the screen to show.
    void bannerRequested(const QString &text, BannerQueue::Kind kind);

private:
    void setSending(bool sending);
    void clearFields(bool withTrap);

    QString _name;
    QString _email;
    QString _message;
    QString _honeypot;
    bool _isSending = false;
    QString _websiteDomain;
    std::unique_ptr<ContactApi> _contactApi;
};
