#include "services/gold_api.h"

#include "platform/debug_log.h"
#include "services/https_request.h"
#include "services/reply_text.h"

#include "protocol/api.h"
#include "protocol/replies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <cmath>

namespace {
constexpr double tomanLimit = 1e8; // a bare "price" up to this is Toman, above it Rial

bool present(const QJsonValue &value) {
    return !value.isUndefined() && !value.isNull();
}

std::optional<double> readNumber(const QJsonValue &value) {
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

QString numberText(double number) {
    return QString::number(number, 'f', QLocale::FloatingPointShortest);
}

QString captionText(const QJsonValue &value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return numberText(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return {};
    }
}

bool mentions18(const QString &caption) {
    return caption.contains(QStringLiteral("۱۸")) || caption.contains(QLatin1String("18"));
}

bool isEighteenKaratItem(const QJsonObject &item) {
    const QJsonValue id = item.value(QLatin1String(PriceReply::itemId));
    return (id.isDouble() && id.toDouble() == 26) ||
           mentions18(captionText(item.value(QLatin1String(PriceReply::itemTitle)))) ||
           mentions18(captionText(item.value(QLatin1String(PriceReply::itemName))));
}

std::optional<double> searchPriceList(const QJsonArray &items) {
    for (const QJsonValue &entry : items) {
        if (!entry.isObject())
            continue;
        const QJsonObject item = entry.toObject();
        if (!isEighteenKaratItem(item))
            continue;
        const QJsonValue priceRial = item.value(QLatin1String(PriceReply::priceRial));
        const QJsonValue price = item.value(QLatin1String(PriceReply::price));
        const bool inRial = present(priceRial);
        if (!inRial && !present(price))
            continue;
        const double value = readNumber(inRial ? priceRial : price).value_or(0);
        if (!(value > 0))
            continue;
        return !inRial && value <= tomanLimit ? value * 10 : value;
    }
    return std::nullopt;
}

// The first present member decides, even when it yields no price.
std::optional<double> priceFrom(const QJsonObject &reply) {
    if (const QJsonValue v = reply.value(QLatin1String(PriceReply::gold18kRial)); present(v))
        return readNumber(v);
    if (const QJsonValue v = reply.value(QLatin1String(PriceReply::gold18kToman)); present(v)) {
        const auto toman = readNumber(v);
        return toman && *toman > 0 ? std::optional(*toman * 10) : std::nullopt;
    }
    if (const QJsonValue v = reply.value(QLatin1String(PriceReply::priceRial)); present(v))
        return readNumber(v);
    if (const QJsonValue v = reply.value(QLatin1String(PriceReply::price)); present(v)) {
        const auto price = readNumber(v);
        if (!price || !(*price > 0))
            return std::nullopt;
        return *price > tomanLimit ? *price : *price * 10;
    }
    if (const QJsonValue v = reply.value(QLatin1String(PriceReply::items)); v.isArray())
        return searchPriceList(v.toArray());
    return std::nullopt;
}
} // namespace

GoldApi::GoldApi(QObject *parent)
    : GoldApi(ServiceEndpoint::api(), parent) {}

GoldApi::GoldApi(ServiceEndpoint endpoint, QObject *parent)
    : QObject(parent)
    , _endpoint(std::move(endpoint)) {}

QString GoldApi::wrapError(const QString &underlying) {
    return QStringLiteral("Failed to fetch gold price from sync_data.php: ") + underlying;
}

QString GoldApi::priceLogText(double price) {
    return numberText(price);
}

GoldPriceResult GoldApi::acceptReply(int statusCode, const QByteArray &contentType,
                                     const QByteArray &body) {
    const GoldPriceResult rejected{std::nullopt,
                                   wrapError(QStringLiteral("sync_data.php returned status ") +
                                             QString::number(statusCode) +
                                             QStringLiteral(" or unparseable price format"))};
    if (statusCode != 200)
        return rejected;

    const QString text = ReplyText::trimmed(ReplyText::decode(contentType, body));
    if (!text.startsWith(QLatin1Char('{')))
        return rejected;

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return {std::nullopt,
                wrapError(QStringLiteral("invalid JSON: ") + parseError.errorString() +
                          QStringLiteral(" at offset ") + QString::number(parseError.offset))};
    }
    const QJsonObject reply = document.object();
    if (reply.value(QLatin1String(Reply::status)) != QJsonValue(QLatin1String(Reply::successful)))
        return rejected;

    const std::optional<double> price = priceFrom(reply);
    // A price that shows as zero Rial, or one with more digits than any amount can carry (an
    // infinite product of a huge Toman figure times 10 among them), is a broken reply: shown,
    // it would turn every total into nonsense that still looks like a result.
    if (!price || !(*price >= minPrice && *price <= maxPrice))
        return rejected;
    return {price, {}, readUpdatedAt(reply.value(QLatin1String(PriceReply::updatedAt)))};
}

std::optional<QDateTime> GoldApi::readUpdatedAt(const QJsonValue &value) {
    if (!value.isString())
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
    // Without an offset the text would be read in this machine's zone, which is not the
    // server's: such a time is as good as none.
    if (!time.isValid() || time.timeSpec() == Qt::LocalTime)
        return std::nullopt;
    return time;
}

void GoldApi::fetchGoldPrice(QObject *context, std::function<void(const GoldPriceResult &)> done) {
    HttpsRequestOptions options;
    options.path = QLatin1String(Api::pricePath);
    options.deadline = _deadline;
    HttpsRequest::send(
        _endpoint, options, context, [done = std::move(done)](const HttpsReply &reply) {
            if (reply.failed()) {
                done({std::nullopt, wrapError(reply.error)});
                return;
            }
            const GoldPriceResult result =
                acceptReply(reply.statusCode, reply.contentType, reply.body);
            if (result.price) {
                DebugLog::write(
                    QStringLiteral("Gold price successfully retrieved from sync_data.php: ") +
                    priceLogText(*result.price) + QStringLiteral(" Rials"));
            }
            done(result);
        });
}

void GoldApi::setDeadline(std::chrono::milliseconds deadline) {
    _deadline = deadline;
}
