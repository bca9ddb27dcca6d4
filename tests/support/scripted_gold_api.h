#pragma once

#include "services/gold_api.h"

#include <QPointer>
#include <vector>

// A price source whose replies the test hands out, in any order, whenever it likes.
class ScriptedGoldApi final : public GoldApi {
public:
    ScriptedGoldApi();

    void fetchGoldPrice(QObject *context,
                        std::function<void(const GoldPriceResult &)> done) override;

    int requestCount() const { return int(_pending.size()); }
    // Answers request `index` (in the order they were made); dropped if its context is gone.
    void succeed(int index, double price, std::optional<QDateTime> updatedAt = std::nullopt);
    void fail(int index, const QString &error = QStringLiteral("Failed to fetch gold price from "
                                                               "sync_data.php: unreachable"));

private:
    void answer(int index, const GoldPriceResult &result);

    struct Pending {
        QPointer<QObject> context;
        std::function<void(const GoldPriceResult &)> done;
    };
    std::vector<Pending> _pending;
};
