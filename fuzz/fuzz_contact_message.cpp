#include "contact_request.h"
#include "protocol/contact_limits.h"
#include "protocol/contact_text.h"

#include <cstdlib>

// Any body is either refused with a reason or gives three texts that are not blank, within
// their limits and free of refused characters, and that read back the same once written again
// as the app writes them. Bytes: the request body as it arrived.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const ContactRequest parsed = ContactRequest::parse(body);
    if (!parsed.message) {
        if (parsed.error.isEmpty())
            std::abort();
        return 0;
    }
    if (!parsed.error.isEmpty())
        std::abort();
    const ContactMessage &message = *parsed.message;
    const std::pair<const QString &, qsizetype> fields[] = {
        {message.name, ContactLimits::name},
        {message.email, ContactLimits::email},
        {message.message, ContactLimits::message}};
    for (const auto &[text, limit] : fields) {
        if (text.trimmed().isEmpty() || ContactText::characterCount(text) > limit ||
            ContactText::holdsRefusedCharacter(text))
            std::abort();
    }
    const ContactRequest reread = ContactRequest::parse(message.toJson());
    if (!reread.message || !(*reread.message == message))
        std::abort();
    return 0;
}
