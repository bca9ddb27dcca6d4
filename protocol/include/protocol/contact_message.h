#pragma once

#include <QByteArray>
#include <QString>

// A message sent through the app's contact form: what the app posts and the service stores.
struct ContactMessage {
    QString name;
    QString email;
    QString message;

    // The request body: compact UTF-8 JSON with the members name, email and message in that
    // order; in the strings only quotes, backslashes and control characters are escaped.
    QByteArray toJson() const;

    friend bool operator==(const ContactMessage &, const ContactMessage &) = default;
};

// The members of the request body's object.
namespace ContactMembers {
inline constexpr char name[] = "name";
inline constexpr char email[] = "email";
inline constexpr char message[] = "message";
} // namespace ContactMembers
