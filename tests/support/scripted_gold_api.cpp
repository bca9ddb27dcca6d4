#include "scripted_gold_api.h"

ScriptedGoldApi::ScriptedGoldApi()
    : GoldApi(ServiceEndpoint{QStringLiteral("unused.example"), {}}) {}

void ScriptedGoldApi::fetchGoldPrice(QObject *context,
                                     std::function<void(const GoldPriceResult &)> done) {
    _pending.push_back({context, std::move(done)});
}

void ScriptedGoldApi::succeed(int index, double price, std::optional<QDateTime> updatedAt) {
    answer(index, GoldPriceResult{price, {}, std::move(updatedAt)});
}

void ScriptedGoldApi::fail(int index, const QString &error) {
    answer(index, GoldPriceResult{std::nullopt, error});
}

void ScriptedGoldApi::answer(int index, const GoldPriceResult &result) {
    const Pending &pending = _pending.at(size_t(index));
    if (pending.context)
        pending.done(result);
}
