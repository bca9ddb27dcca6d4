#pragma once

#include "services/service_endpoint.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

struct GoldPriceResult {
    // Rial per gram of 18 karat, when accepted (within GoldApi::minPrice..maxPrice).
    std::optional<double> price;
    QString error; // otherwise the message the caller receives (already wrapped)
    // When the accepted reply said when its price was set ("updated_at", ISO 8601 with an
    // offset); never set on a failure.
    std::optional<QDateTime> updatedAt = std::nullopt;
};

// The client of the price service: one GET per fetch, the reply accepted only through a fixed
// chain of checks and normalised to Rial.
class QJsonValue;

class GoldApi : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDeadline{15000};
    // A believable price in Rial per gram: it rounds to at least one Rial, and stays far below
    // what an amount can hold once multiplied into totals (and what a price line can show).
    static constexpr double minPrice = 0.5;
    static constexpr double maxPrice = 1e15;

    explicit GoldApi(QObject *parent = nullptr); // ServiceEndpoint::api()
    GoldApi(ServiceEndpoint endpoint, QObject *parent = nullptr);

    // The acceptance chain, without the network; pure (logs nothing).
    static GoldPriceResult acceptReply(int statusCode, const QByteArray &contentType,
                                       const QByteArray &body);
    // One request per call, overlapping calls independent. `done` runs once, on the UI thread,
    // only while `context` lives (a destroyed context drops the completion and aborts the
    // request). A successful fetch writes the success line to the debug log.
    virtual void fetchGoldPrice(QObject *context,
                                std::function<void(const GoldPriceResult &)> done);

    void setDeadline(std::chrono::milliseconds deadline); // tests inject a shorter one
    std::chrono::milliseconds deadline() const { return _deadline; }

    // The failure message the caller receives for an underlying error text.
    static QString wrapError(const QString &underlying);
    // The price as written in the success log line: plain decimal, no exponent.
    static QString priceLogText(double price);
    // An "updated_at" text: an ISO 8601 date and time that names its offset (or Z); anything
    // else, a time without an offset included, gives none.
    static std::optional<QDateTime> readUpdatedAt(const QJsonValue &value);

private:
    ServiceEndpoint _endpoint;
    std::chrono::milliseconds _deadline = defaultDeadline;
};
