#pragma once

#include "protocol/contact_limits.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A message sent through the app's contact form, kept exactly as it arrived.
struct ContactMessage {
    QString name;
    QString email;
    QString message;

    // Longest accepted texts, in characters (code points).
    static constexpr qsizetype maxNameLength = ContactLimits::name;
    static constexpr qsizetype maxEmailLength = ContactLimits::email;
    static constexpr qsizetype maxMessageLength = ContactLimits::message;

    struct Parsed;
    // Accepts exactly a JSON object of the three non-blank strings "name", "email" and "message".
    static Parsed fromJson(const QByteArray &body);

    friend bool operator==(const ContactMessage &, const ContactMessage &) = default;
};

struct ContactMessage::Parsed {
    std::optional<ContactMessage> message;
    QString error; // short English reason when there is no message
};
