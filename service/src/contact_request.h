#pragma once

#include "protocol/contact_message.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What the service takes as a contact request's body: exactly a JSON object of the three
// members, each a string that is not blank, within its limit and free of refused characters,
// no member given twice. An accepted message keeps its texts exactly as they arrived.
struct ContactRequest {
    std::optional<ContactMessage> message;
    QString error; // short English reason when there is no message

    static ContactRequest parse(const QByteArray &body);
};
