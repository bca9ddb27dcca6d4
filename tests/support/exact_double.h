#pragma once

#include <QString>
#include <bit>
#include <cstdint>
#include <cstdio>

// Doubles compared bit for bit (QCOMPARE would forgive the last bits), with a readable
// message that shows both values in full.
inline bool sameDouble(double actual, double expected) {
    return std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected);
}

inline QString doubleMismatch(double actual, double expected) {
    char text[128];
    std::snprintf(text, sizeof text, "actual %.17g (%a), expected %.17g (%a)", actual, actual,
                  expected, expected);
    return QString::fromLatin1(text);
}

#define COMPARE_EXACT(actual, expected)                                                            \
    QVERIFY2(sameDouble((actual), (expected)), qPrintable(doubleMismatch((actual), (expected))))
