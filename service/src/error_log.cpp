#include "error_log.h"

#include <QHash>

#include <chrono>
#include <cstdio>
#include <mutex>

namespace {

constexpr auto quietPeriod = std::chrono::seconds(10);

struct Kind {
    std::chrono::steady_clock::time_point lastLine;
    int suppressed = 0;
};

} // namespace

void logError(const char *kind, const QString &text) {
    static std::mutex mutex;
    static QHash<QByteArray, Kind> kinds;
    const auto now = std::chrono::steady_clock::now();
    int suppressed = 0;
    {
        const std::lock_guard lock(mutex);
        auto it = kinds.find(kind);
        if (it != kinds.end() && now - it->lastLine < quietPeriod) {
            ++it->suppressed;
            return;
        }
        if (it == kinds.end())
            it = kinds.insert(kind, {});
        suppressed = it->suppressed;
        *it = {now, 0};
    }
    QString line = QStringLiteral("tavlo-service: %1: %2").arg(QLatin1String(kind), text);
    if (suppressed > 0)
        line += QStringLiteral(" (and %1 more in the last seconds)").arg(suppressed);
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}
