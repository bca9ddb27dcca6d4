#pragma once

#include <QtGlobal>

// The longest texts the contact service accepts, in characters (code points). The app stops the
// fields at them and the service refuses anything longer, so both read them from here.
namespace ContactLimits {
inline constexpr qsizetype name = 200;
inline constexpr qsizetype email = 320;
inline constexpr qsizetype message = 10000;
} // namespace ContactLimits
