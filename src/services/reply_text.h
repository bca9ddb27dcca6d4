#pragma once

#include <QByteArray>
#include <QString>

// Turning a reply body into text the way the price service's replies are read.
namespace ReplyText {
// The charset parameter of a Content-Type value, lower-cased and unquoted; empty when none.
QByteArray charsetOf(const QByteArray &contentType);
// Decodes by the named charset; without one, application/json is UTF-8 and anything else
// Latin-1. A charset this platform does not know yields an empty text.
QString decode(const QByteArray &contentType, const QByteArray &body);
// White space and byte-order marks removed at both ends.
QString trimmed(const QString &text);
} // namespace ReplyText
