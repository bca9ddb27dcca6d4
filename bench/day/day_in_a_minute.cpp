// A working day in a minute: the app as it starts, against a local price service, through
// 1,200 price refreshes (the refresh shortened), 500 calculations each copied, 100 screen
// switches and 50 theme switches, with the process's RSS and PSS every 100 steps; then the
// CPU it uses between two refreshes at the normal pace.
//   TAVLO_BENCH_API_HOST=host:port TAVLO_BENCH_CA_FILE=ca.pem bench_day_in_a_minute
// (bench/day/run.sh starts the service and a display and reads the figures).
#include "app_setup.h"
#include "platform/settings_store.h"
#include "screens/home/home_screen_state.h"
#include "services/service_endpoint.h"
#include "utils/theme_manager.h"

#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

Q_IMPORT_QML_PLUGIN(TavloCorePlugin)
Q_IMPORT_QML_PLUGIN(TavloUiPlugin)

namespace {

// TAVLO_BENCH_ROUNDS shortens the day for a trial run of the benchmark itself.
const int rounds = qEnvironmentVariableIntValue("TAVLO_BENCH_ROUNDS") > 35
                       ? qEnvironmentVariableIntValue("TAVLO_BENCH_ROUNDS")
                       : 50;
constexpr int refreshesPerRound = 24;    // 1,200
constexpr int calculationsPerRound = 10; // 500
// Each round leaves the calculator and comes back (2 switches, 100 in all) and switches the
// theme once (50).
constexpr int shortRefreshMs = 40;
// Measured over three days in a row: RSS climbs for about 1,100 steps (glyph caches, the
// allocator's arenas, the engine's heap) and is flat after, so growth counts from there.
constexpr int warmUpSteps = 1100;
constexpr int warmUpRounds = 30;

long long kilobytes(const char *path, const char *name) {
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB$").arg(QLatin1String(name)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(text);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

double cpuSeconds() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) / 1e9;
}

double wallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

class Day : public QObject {
public:
    Day(QQuickWindow *window, ThemeProvider *theme)
        : _window(window)
        , _theme(theme) {}

    void start() {
        QTimer::singleShot(2000, this, [this] { _round(0); });
    }

private:
    QPointer<QQuickWindow> _window;
    ThemeProvider *_theme;
    int _steps = 0;
    long long _warmRss = -1, _warmPss = -1, _maxRss = 0, _maxPss = 0, _lastRss = 0, _lastPss = 0;
    int _refreshes = 0;
    // RSS and PSS (kB) each time a round ends with the calculator shown again.
    QList<std::pair<long long, long long>> _roundEnds;
    QMetaObject::Connection _refreshCount;

    QObject *_mainLayout() const {
        const auto items = _window->findChildren<QQuickItem *>();
        for (QQuickItem *item : items)
            if (item->metaObject()->indexOfProperty("selectedIndex") >= 0)
                return item;
        return nullptr;
    }

    HomeScreenState *_home() const { return _window->findChild<HomeScreenState *>(); }

    void _step() {
        ++_steps;
        if (_steps % 100 != 0)
            return;
        const long long rss = kilobytes("/proc/self/status", "VmRSS");
        const long long pss = kilobytes("/proc/self/smaps_rollup", "Pss");
        std::printf("step %5d  RSS %7.1f MiB  PSS %7.1f MiB\n", _steps, rss / 1024.0, pss / 1024.0);
        std::fflush(stdout);
        if (_steps == warmUpSteps) {
            _warmRss = rss;
            _warmPss = pss;
        }
        if (_steps >= warmUpSteps) {
            _maxRss = std::max(_maxRss, rss);
            _maxPss = std::max(_maxPss, pss);
        }
        _lastRss = rss;
        _lastPss = pss;
    }

    // Waits, without blocking the event loop, until `done` holds, then goes on.
    void _when(std::function<bool()> done, std::function<void()> then) {
        if (done()) {
            then();
            return;
        }
        QTimer::singleShot(
            5, this, [this, done = std::move(done), then = std::move(then)] { _when(done, then); });
    }

    void _round(int round) {
        if (round == rounds) {
            _idle();
            return;
        }
        HomeScreenState *home = _home();
        if (!home) {
            std::fprintf(stderr, "the calculator is not shown\n");
            QCoreApplication::exit(1);
            return;
        }
        // Refreshes: the screen's own timer, shortened; each tick is one fetch.
        home->setRefreshInterval(shortRefreshMs);
        auto *timer = home->findChild<QTimer *>();
        const int target = _refreshes + refreshesPerRound;
        _refreshCount = connect(timer, &QTimer::timeout, this, [this] {
            ++_refreshes;
            _step();
        });
        _when([this, target] { return _refreshes >= target; },
              [this, round, home = QPointer<HomeScreenState>(home)] {
                  disconnect(_refreshCount);
                  if (!home)
                      return;
                  home->setRefreshInterval(HomeScreenState::defaultRefreshInterval);
                  for (int i = 0; i < calculationsPerRound; ++i) {
                      home->setWeight(QString::number(1 + (round * calculationsPerRound + i) % 97) +
                                      QStringLiteral(".25"));
                      home->calculate();
                      home->copyEstimate();
                      _step();
                  }
                  _switchScreens(round);
              });
    }

    void _switchScreens(int round) {
        QObject *layout = _mainLayout();
        if (!layout) {
            std::fprintf(stderr, "no main layout\n");
            QCoreApplication::exit(1);
            return;
        }
        layout->setProperty("selectedIndex", 1 + round % 2);
        _step();
        // One frame of the other screen, then back to the calculator and a theme switch.
        QTimer::singleShot(50, this, [this, round] {
            _mainLayout()->setProperty("selectedIndex", 0);
            _step();
            _theme->setTheme(round % 2 == 0 ? ThemeProvider::Mode::Dark
                                            : ThemeProvider::Mode::Light);
            _step();
            _when([this] { return _home() != nullptr; },
                  [this, round] {
                      QTimer::singleShot(50, this, [this, round] {
                          _roundEnds.append({kilobytes("/proc/self/status", "VmRSS"),
                                             kilobytes("/proc/self/smaps_rollup", "Pss")});
                          _round(round + 1);
                      });
                  });
        });
    }

    // The median of the round-end figures in [from, to), in MiB.
    double _median(qsizetype from, qsizetype to, bool pss) const {
        QList<long long> values;
        for (qsizetype i = std::max<qsizetype>(from, 0); i < to && i < _roundEnds.size(); ++i)
            values.append(pss ? _roundEnds[i].second : _roundEnds[i].first);
        std::sort(values.begin(), values.end());
        return values.isEmpty() ? 0 : values[values.size() / 2] / 1024.0;
    }

    // Between two refreshes at the normal pace: once the last banners have gone, the CPU used
    // over the 20 s that follow a refresh.
    void _idle() {
        std::printf("steps %d, refreshes %d\n", _steps, _refreshes);
        std::printf("growth after step %d: RSS %+.1f MiB (max %+.1f), PSS %+.1f MiB (max %+.1f)\n",
                    warmUpSteps, (_lastRss - _warmRss) / 1024.0, (_maxRss - _warmRss) / 1024.0,
                    (_lastPss - _warmPss) / 1024.0, (_maxPss - _warmPss) / 1024.0);
        // The five rounds after the warm-up against the last five of the day.
        const qsizetype n = _roundEnds.size();
        std::printf("round ends, median of five: RSS %.1f -> %.1f MiB (%+.1f), "
                    "PSS %.1f -> %.1f MiB (%+.1f)\n",
                    _median(warmUpRounds, warmUpRounds + 5, false), _median(n - 5, n, false),
                    _median(n - 5, n, false) - _median(warmUpRounds, warmUpRounds + 5, false),
                    _median(warmUpRounds, warmUpRounds + 5, true), _median(n - 5, n, true),
                    _median(n - 5, n, true) - _median(warmUpRounds, warmUpRounds + 5, true));
        std::fflush(stdout);
        QTimer::singleShot(8000, this, [this] {
            HomeScreenState *home = _home();
            auto *timer = home ? home->findChild<QTimer *>() : nullptr;
            if (!timer) {
                QCoreApplication::exit(1);
                return;
            }
            connect(
                timer, &QTimer::timeout, this,
                [this] {
                    QTimer::singleShot(2000, this, [this] {
                        const double cpu = cpuSeconds();
                        const double wall = wallSeconds();
                        QTimer::singleShot(20000, this, [cpu, wall] {
                            const double used = cpuSeconds() - cpu;
                            const double span = wallSeconds() - wall;
                            std::printf("idle CPU between refreshes: %.3f %% of one core over "
                                        "%.0f s\n",
                                        100.0 * used / span, span);
                            std::fflush(stdout);
                            QCoreApplication::quit();
                        });
                    });
                },
                Qt::SingleShotConnection);
        });
    }
};

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tavlo"));
    QGuiApplication::setApplicationName(QStringLiteral("Tavlo"));
    prepareApplication();

    QFile caFile(qEnvironmentVariable("TAVLO_BENCH_CA_FILE"));
    if (qEnvironmentVariableIsEmpty("TAVLO_BENCH_API_HOST") || !caFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "set TAVLO_BENCH_API_HOST and TAVLO_BENCH_CA_FILE\n");
        return 2;
    }
    ServiceEndpoint::overrideApi(ServiceEndpoint{qEnvironmentVariable("TAVLO_BENCH_API_HOST"),
                                                 QSslCertificate::fromData(caFile.readAll()),
                                                 false});

    ThemeProvider theme(SettingsStore::instance());
    theme.init();
    ThemeProvider::setInstance(&theme);

    QQmlApplicationEngine engine;
    prepareEngine(engine);
    engine.load(QUrl(QStringLiteral("qrc:/Tavlo/OrnimoApp.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    Day day(qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst()), &theme);
    day.start();
    const int status = QGuiApplication::exec();
    ThemeProvider::setInstance(nullptr);
    return status;
}
