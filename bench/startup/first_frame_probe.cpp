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

// One line of figures, as of now.
void printFigures(const char *heading) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const long long cpuUs = static_cast<long long>(cpu.tv_sec) * 1000000LL + cpu.tv_nsec / 1000;
    std::printf("%s monotonic_ns=%lld cpu_us=%lld pss_kb=%lld rss_peak_kb=%lld\n", heading, ns,
                cpuUs,
                procKilobytes(QStringLiteral("/proc/self/smaps_rollup"), QLatin1StringView("Pss")),
                procKilobytes(QStringLiteral("/proc/self/status"), QLatin1StringView("VmHWM")));
    std::fflush(stdout);
}

} // namespace

void installFirstFrameProbe(QQuickWindow *window) {
    if (!window || qEnvironmentVariable("TAVLO_QUIT_AFTER_FIRST_FRAME") != QLatin1String("1"))
        return;
    bool settleGiven = false;
    const int settleMs = qEnvironmentVariableIntValue("TAVLO_PROBE_SETTLE_MS", &settleGiven);
    // Direct: the clock is read when the frame is swapped, before anything else reacts to it
    // (in the render thread when there is one; everything done here is safe there).
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [settleGiven, settleMs] {
            printFigures("first-frame");
            if (settleGiven && settleMs > 0) {
                // Queued to the application's thread, where its timers run.
                QMetaObject::invokeMethod(
                    qApp,
                    [settleMs] {
                        QTimer::singleShot(settleMs, qApp, [] {
                            printFigures("settled");
                            QCoreApplication::quit();
                        });
                    },
                    Qt::QueuedConnection);
                return;
            }
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        },
        Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
}
