#include "contact_request.h"

#include "protocol/contact_limits.h"
#include "protocol/contact_text.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <array>

namespace {

// Why the text cannot be kept as it is, or an empty reason.
QString problemWith(const QString &key, const QString &text, qsizetype maxLength) {
    if (text.trimmed().isEmpty())
        return key + QStringLiteral(" is empty");
    if (ContactText::characterCount(text) > maxLength)
        return key + QStringLiteral(" is too long");
    if (ContactText::holdsRefusedCharacter(text))
        return key + QStringLiteral(" holds characters that cannot be stored");
    return {};
}

// Members of the outermost object as written, duplicates included (QJsonObject keeps only the
// last of each name). The body is known to be valid JSON: every member of the outermost
// object has the one colon at that depth outside strings.
qsizetype writtenMemberCount(const QByteArray &json) {
    qsizetype members = 0;
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ':' && depth == 1) {
            ++members;
        }
    }
    return members;
}

} // namespace

ContactRequest ContactRequest::parse(const QByteArray &body) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {std::nullopt, QStringLiteral("the body is not valid JSON")};
    if (!document.isObject())
        return {std::nullopt, QStringLiteral("the body is not a JSON object")};

    const QJsonObject object = document.object();
    // Were a name given twice, which one counts would depend on the reader.
    if (writtenMemberCount(body) != object.size())
        return {std::nullopt, QStringLiteral("a member is given twice")};
    struct Field {
        QString key;
        qsizetype maxLength;
    };
    const std::array<Field, 3> fields{
        {{QLatin1String(ContactMembers::name), ContactLimits::name},
         {QLatin1String(ContactMembers::email), ContactLimits::email},
         {QLatin1String(ContactMembers::message), ContactLimits::message}}};
    if (object.size() != qsizetype(fields.size()))
        return {std::nullopt, QStringLiteral("expected exactly name, email and message")};

    std::array<QString, 3> texts;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto value = object.value(fields[i].key);
        if (value.isUndefined())
            return {std::nullopt, QStringLiteral("expected exactly name, email and message")};
        if (!value.isString())
            return {std::nullopt, fields[i].key + QStringLiteral(" is not a string")};
        texts[i] = value.toString();
        if (const QString problem = problemWith(fields[i].key, texts[i], fields[i].maxLength);
            !problem.isEmpty())
            return {std::nullopt, problem};
    }
    return {ContactMessage{texts[0], texts[1], texts[2]}, {}};
}
