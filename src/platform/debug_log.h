#pragma once

#include <QString>
#include <functional>

// The app's debug log: plain English lines on standard error. Tests may divert it.
namespace DebugLog {
void write(const QString &line);
using Sink = std::function<void(const QString &)>;
// Replaces where lines go; an empty sink restores standard error. Returns the previous sink.
Sink setSink(Sink sink);
} // namespace DebugLog
