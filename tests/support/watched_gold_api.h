#pragma once

#include "services/gold_api.h"

#include <QPointer>
#include <memory>

// The real price client with a probe on the way back: a completion that arrives after the
// watched object is gone is counted in `late` and goes no further, because delivering it would
// run the dead object's code on freed memory, which only a sanitizer reliably notices.
class WatchedGoldApi final : public GoldApi {
public:
    WatchedGoldApi(ServiceEndpoint endpoint, QObject *watched, std::shared_ptr<int> late);

    void fetchGoldPrice(QObject *context,
                        std::function<void(const GoldPriceResult &)> done) override;

private:
    QPointer<QObject> _watched;
    std::shared_ptr<int> _late;
};
