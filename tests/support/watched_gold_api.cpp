#include "watched_gold_api.h"

WatchedGoldApi::WatchedGoldApi(ServiceEndpoint endpoint, QObject *watched,
                               std::shared_ptr<int> late)
    : GoldApi(std::move(endpoint))
    , _watched(watched)
    , _late(std::move(late)) {}

void WatchedGoldApi::fetchGoldPrice(QObject *context,
                                    std::function<void(const GoldPriceResult &)> done) {
    GoldApi::fetchGoldPrice(context, [watched = _watched, late = _late,
                                      done = std::move(done)](const GoldPriceResult &result) {
        if (!watched) {
            ++*late;
            return;
        }
        done(result);
    });
}
