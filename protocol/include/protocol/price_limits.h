#pragma once

#include <QtGlobal>

// How old a price may be and still be used. The service refuses to serve a price set longer
// ago than its limit (this by default); the app offers a price it kept no longer than that.
namespace PriceLimits {
inline constexpr qint64 defaultMaxAgeSeconds = 24 * 60 * 60;
} // namespace PriceLimits
