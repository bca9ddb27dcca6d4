#pragma once

#include "estimate/estimate.h"

#include <QTest>
#include <QTimeZone>

// Lines for the estimate suites, priced from an 18-karat gram price unless said otherwise.

inline NewPieceInputs newPieceOf(double weight, double gram18, double wagePercent,
                                 double profitPercent, double taxPercent,
                                 const QString &description = {}) {
    NewPieceInputs in;
    in.description = description;
    in.weight = weight;
    in.price = GoldPrice::typed(gram18);
    in.wage = {Wage::Kind::Percent, wagePercent};
    in.profitPercent = profitPercent;
    in.taxPercent = taxPercent;
    return in;
}

inline OldGoldInputs oldGoldOf(double weight, double gram18, double purity = 740,
                               double deductionPercent = 0, const QString &description = {}) {
    OldGoldInputs in;
    in.description = description;
    in.weight = weight;
    in.purity = purity;
    in.deductionPercent = deductionPercent;
    in.price = GoldPrice::typed(gram18);
    return in;
}

// Adds the lines and fails the test when one is refused.
template <typename... Lines> Estimate estimateOf(Currency currency, const Lines &...lines) {
    Estimate estimate;
    estimate.setCurrency(currency);
    const auto add = [&estimate](const auto &in) {
        Estimate::Edit edit;
        if constexpr (std::is_same_v<std::decay_t<decltype(in)>, NewPieceInputs>)
            edit = estimate.addNewPiece(in);
        else
            edit = estimate.addOldGold(in);
        if (edit != Estimate::Edit::Done)
            QTest::qFail("a fixture line was refused", __FILE__, __LINE__);
    };
    (add(lines), ...);
    return estimate;
}

// The worked case: 10 g new at 10,000,000 a gram, wage 20 %, profit 7 %, tax 10 %.
inline NewPieceInputs workedPiece(const QString &description = {}) {
    return newPieceOf(10, 10'000'000, 20, 7, 10, description);
}

inline QDateTime utc(int hour, int minute) {
    return QDateTime(QDate(2025, 12, 15), QTime(hour, minute), Qt::UTC);
}

// The worked case sold against 10 g of old gold, at the market price, for a named customer.
inline Estimate counterEstimate(Currency currency) {
    NewPieceInputs ring = workedPiece(QStringLiteral("انگشتر"));
    ring.price = GoldPrice::market(10'000'000, utc(10, 30));
    OldGoldInputs old = oldGoldOf(10, 10'000'000);
    old.price = ring.price;
    Estimate estimate = estimateOf(currency, ring, old);
    estimate.setShop({QStringLiteral("طلا و جواهر نمونه"),
                      QStringLiteral("تهران، بازار بزرگ، راسته طلافروشان"),
                      QStringLiteral("021-5555 1234"), QStringLiteral("/data/shop-logo.png")});
    estimate.setNumber(42);
    estimate.setCreatedAt(utc(11, 2));
    estimate.setCustomer({QStringLiteral(" مریم احمدی "), QStringLiteral("0912 123 4567")});
    return estimate;
}
