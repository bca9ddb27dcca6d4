#include "services/reply_text.h"

#include <QList>
#include <QStringDecoder>

namespace {
QByteArray mediaTypeOf(const QByteArray &contentType) {
    return contentType.split(';').constFirst().trimmed().toLower();
}
} // namespace

QByteArray ReplyText::charsetOf(const QByteArray &contentType) {
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts.at(i).trimmed();
        const qsizetype equals = part.indexOf('=');
        if (equals < 0 || part.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = part.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value.toLower();
    }
    return {};
}

QString ReplyText::decode(const QByteArray &contentType, const QByteArray &body) {
    QByteArray charset = charsetOf(contentType);
    if (charset.isEmpty())
        charset = mediaTypeOf(contentType) == "application/json" ? "utf-8" : "iso-8859-1";
    // Stateless: a sequence cut off at the end becomes a replacement character, not nothing.
    QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return {};
    return decoder.decode(body);
}

QString ReplyText::trimmed(const QString &text) {
    const auto strip = [](QChar c) { return c.isSpace() || c == QChar(0xFEFF); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && strip(text.at(begin)))
        ++begin;
    while (end > begin && strip(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}
