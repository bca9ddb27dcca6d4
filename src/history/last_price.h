#pragma once

#include "protocol/price_limits.h"

#include <QDateTime>
#include <optional>

// The last 18-karat price the app received, kept so that it can be offered when the service
// cannot be reached. It is only offered on the user's action, and never once it is older than
// the service itself would serve it.
struct LastPrice {
    double rial = 0;                    // per gram of 18 karat
    std::optional<QDateTime> updatedAt; // when the service said it set the price
    QDateTime firstReceivedAt;          // when this price first arrived
    QDateTime lastReceivedAt;           // when it last arrived

    // The time the price's age counts from: when the service set it, or, when the service did
    // not say, when it first arrived (the price is at least that old).
    QDateTime setAt() const { return updatedAt ? *updatedAt : firstReceivedAt; }

    // Whether it may still be offered at `now`: the service serves a price up to exactly its
    // limit in whole seconds, and refuses it after.
    bool mayBeOffered(const QDateTime &now,
                      qint64 maxAgeSeconds = PriceLimits::defaultMaxAgeSeconds) const {
        return rial > 0 && setAt().isValid() && setAt().secsTo(now) <= maxAgeSeconds;
    }
};
