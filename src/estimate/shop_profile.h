#pragma once

#include "estimate/estimate.h"

#include <QString>
#include <memory>

class SettingsStore;

// The shop's own settings: what its estimates carry at the top, and how it takes old gold.
// Kept in the settings store under the keys below, each as text.
struct ShopProfile {
    static constexpr auto nameKey = "shop_name";
    static constexpr auto addressKey = "shop_address";
    static constexpr auto phoneKey = "shop_phone";
    static constexpr auto logoKey = "shop_logo"; // a file in the app's data folder
    static constexpr auto deductionKey = "old_gold_deduction";
    static constexpr auto purityKey = "old_gold_purity";

    static constexpr double defaultOldGoldPurity = 740;

    ShopDetails details;
    double oldGoldDeduction = 0; // percent, 0 … 100
    double oldGoldPurity = defaultOldGoldPurity;

    // What the store holds; a missing, unreadable or out-of-range value reads as its default.
    static ShopProfile load(SettingsStore &store);
    // Writes every value; the first error (in the store's words), or empty when all were kept.
    QString save(SettingsStore &store) const;

    bool operator==(const ShopProfile &) const = default;
};
