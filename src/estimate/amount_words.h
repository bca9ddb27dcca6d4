#pragma once

#include "estimate/money.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// Whole numbers in Persian words, as cheques and invoices write amounts.
//
// Each group of three digits is named in full and the groups are joined with " و ": 1000 is
// "یک هزار" and 100 "یکصد", with the "one" written out as cheques do, so nothing can be put in
// front of the amount. Above the billions the amount is counted in میلیارد (10^12 "یک هزار
// میلیارد", 10^15 "یک میلیون میلیارد"), as the Central Bank and the press write large sums;
// "بیلیون", "تریلیون" and "کوادریلیون" are avoided, since Persian texts use the first two for
// both 10^9-based and 10^12-based scales.
class AmountWords {
public:
    static constexpr qint64 maxAmount = 1'000'000'000'000'000; // 10^15

    // 0 is "صفر"; none outside 0 … maxAmount.
    static std::optional<QString> words(qint64 n);
    // The words of an amount in the display currency and its unit word:
    // "یکصد و سی و یک میلیون و دویست و چهل هزار ریال". The sign is dropped (the page says in
    // its own words who pays); none beyond maxAmount.
    static std::optional<QString> amountText(qint64 amount, Currency currency);
};
