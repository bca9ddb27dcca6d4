#include "estimate/shop_profile.h"

#include "platform/settings_store.h"

#include <optional>

namespace {

QString text(SettingsStore &store, const char *key) {
    return store.read(QLatin1String(key)).value.value_or(QString());
}

std::optional<double> number(SettingsStore &store, const char *key, double low, double high) {
    const auto value = store.read(QLatin1String(key)).value;
    if (!value)
        return std::nullopt;
    bool ok = false;
    const double parsed = value->toDouble(&ok);
    if (!ok || !(parsed >= low && parsed <= high))
        return std::nullopt;
    return parsed;
}

} // namespace

ShopProfile ShopProfile::load(SettingsStore &store) {
    ShopProfile profile;
    profile.details.name = text(store, nameKey);
    profile.details.address = text(store, addressKey);
    profile.details.phone = text(store, phoneKey);
    profile.details.logoPath = text(store, logoKey);
    profile.oldGoldDeduction = number(store, deductionKey, 0, 100).value_or(0);
    // A purity of 0 would price old gold at nothing.
    profile.oldGoldPurity = number(store, purityKey, 1, 1000).value_or(defaultOldGoldPurity);
    return profile;
}

QString ShopProfile::save(SettingsStore &store) const {
    const std::pair<const char *, QString> values[] = {
        {nameKey, details.name},
        {addressKey, details.address},
        {phoneKey, details.phone},
        {logoKey, details.logoPath},
        {deductionKey, QString::number(oldGoldDeduction, 'g', 17)},
        {purityKey, QString::number(oldGoldPurity, 'g', 17)},
    };
    for (const auto &[key, value] : values)
        if (const QString error = store.write(QLatin1String(key), value); !error.isEmpty())
            return error;
    return {};
}
