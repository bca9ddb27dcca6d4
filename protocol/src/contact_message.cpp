#include "protocol/contact_message.h"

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

// "name": followed by the text; the member names need no escaping.
void appendMember(QByteArray &out, const char *name, const QString &text) {
    out += '"';
    out += name;
    out += "\":";
    appendJsonString(out, text);
}

} // namespace

QByteArray ContactMessage::toJson() const {
    QByteArray out = "{";
    appendMember(out, ContactMembers::name, name);
    out += ',';
    appendMember(out, ContactMembers::email, email);
    out += ',';
    appendMember(out, ContactMembers::message, message);
    out += '}';
    return out;
}
