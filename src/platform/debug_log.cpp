#include "platform/debug_log.h"

#include <cstdio>

namespace {
DebugLog::Sink &sinkSlot() {
    static DebugLog::Sink sink;
    return sink;
}
} // namespace

void DebugLog::write(const QString &line) {
    if (const auto &sink = sinkSlot()) {
        sink(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

DebugLog::Sink DebugLog::setSink(Sink sink) {
    return std::exchange(sinkSlot(), std::move(sink));
}
