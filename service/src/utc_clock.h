#pragma once

#include <QDateTime>

#include <functional>

// The time now, in UTC, as the service's units read it; tests give them a clock they move.
using UtcClock = std::function<QDateTime()>;
