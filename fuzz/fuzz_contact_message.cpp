#include "contact_message.h"
#include "protocol/contact_text.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

// Any body is either refused with a reason or gives three texts that are not blank, within
// their limits and free of refused characters, and that read back the same once written again
// as the app writes them. Bytes: the request body as it arrived.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const ContactMessage::Parsed parsed = ContactMessage::fromJson(body);
    if (!parsed.message) {
        if (parsed.error.isEmpty())
            std::abort();
        return 0;
    }
    if (!parsed.error.isEmpty())
        std::abort();
    const ContactMessage &message = *parsed.message;
    const std::pair<const QString &, qsizetype> fields[] = {
        {message.name, ContactMessage::maxNameLength},
        {message.email, ContactMessage::maxEmailLength},
        {message.message, ContactMessage::maxMessageLength}};
    for (const auto &[text, limit] : fields) {
        if (text.trimmed().isEmpty() || ContactText::characterCount(text) > limit ||
            ContactText::holdsRefusedCharacter(text))
            std::abort();
    }
    const QByteArray again =
        QJsonDocument(QJsonObject{{QStringLiteral("name"), message.name},
                                  {QStringLiteral("email"), message.email},
                                  {QStringLiteral("message"), message.message}})
            .toJson(QJsonDocument::Compact);
    const ContactMessage::Parsed reread = ContactMessage::fromJson(again);
    if (!reread.message || !(*reread.message == message))
        std::abort();
    return 0;
}
