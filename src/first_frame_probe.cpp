#include "first_frame_probe.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {

// The value in kB of one "Name:   123 kB" line of a /proc file; -1 when unreadable.
long long procKilobytes(const QString &path, QLatin1StringView name) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB$").arg(name),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(text);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

} // namespace

void installFirstFrameProbe(QQuickWindow *window) {
    if (!window || qEnvironmentVariable("TAVLO_QUIT_AFTER_FIRST_FRAME") != QLatin1String("1"))
        return;
    // frameSwapped comes from the render thread when there is one; the queued connection
    // reads the clock in the GUI thread right after, which is when the user sees the frame.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
            std::printf(
                "first-frame monotonic_ns=%lld pss_kb=%lld rss_peak_kb=%lld\n", ns,
                procKilobytes(QStringLiteral("/proc/self/smaps_rollup"), QLatin1StringView("Pss")),
                procKilobytes(QStringLiteral("/proc/self/status"), QLatin1StringView("VmHWM")));
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}
