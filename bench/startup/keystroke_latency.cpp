// Keystroke latency: the time from a key press in the calculator's weight field to the frame
// that shows the formatted text, over 1,000 keys; median and worst. The app is loaded as it
// starts; keys go through the window as the platform delivers them.
//   bench_keystroke_latency [keys]        (bench/startup/keystrokes.sh runs it under Xvfb)
#include "app_setup.h"
#include "platform/settings_store.h"
#include "screens/home/home_screen_state.h"
#include "utils/theme_manager.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>

Q_IMPORT_QML_PLUGIN(TavloCorePlugin)
Q_IMPORT_QML_PLUGIN(TavloUiPlugin)

namespace {

long long nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

class Typist : public QObject {
public:
    Typist(QQuickWindow *window, int keys)
        : _window(window)
        , _keys(keys) {
        // Direct: stamped in the render thread the moment the frame is swapped.
        connect(
            window, &QQuickWindow::frameSwapped, this,
            [this] {
                const long long shown = nowNs();
                const long long edited = _editedAt.load();
                if (edited == 0 || shown < edited)
                    return;
                _editedAt.store(0);
                _latencies.push_back(shown - _pressedAt);
                QMetaObject::invokeMethod(
                    this, [this] { _next(); }, Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    }

    void start() {
        QTimer::singleShot(2000, this, [this] {
            _home = _window->findChild<HomeScreenState *>();
            QQuickItem *field = nullptr;
            for (QQuickItem *item : _window->findChildren<QQuickItem *>())
                if (item->objectName() == QLatin1String("weightField"))
                    field = item;
            if (!_home || !field) {
                std::fprintf(stderr, "the weight field is not shown\n");
                QCoreApplication::exit(1);
                return;
            }
            // The text input inside the field takes the keys.
            for (QQuickItem *item : field->findChildren<QQuickItem *>())
                if (item->inherits("QQuickTextInput"))
                    item->forceActiveFocus();
            connect(_home, &HomeScreenState::weightChanged, this, [this] {
                if (_pressedAt != 0)
                    _editedAt.store(nowNs());
            });
            _next();
        });
    }

private:
    QPointer<QQuickWindow> _window;
    QPointer<HomeScreenState> _home;
    int _keys;
    int _typed = 0;
    long long _pressedAt = 0;
    std::atomic<long long> _editedAt{0};
    std::vector<long long> _latencies;

    void _next() {
        if (_typed == _keys) {
            _report();
            return;
        }
        // Eight digits make a number; the field is emptied (not timed) before the next.
        if (_typed % 8 == 0) {
            _pressedAt = 0;
            _home->setWeight(QString());
        }
        const int digit = 1 + _typed % 9;
        ++_typed;
        const auto key = static_cast<Qt::Key>(Qt::Key_0 + digit);
        const QString text = QString::number(digit);
        _pressedAt = nowNs();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QGuiApplication::sendEvent(_window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QGuiApplication::sendEvent(_window, &release);
    }

    void _report() {
        std::sort(_latencies.begin(), _latencies.end());
        const auto ms = [](long long ns) { return static_cast<double>(ns) / 1e6; };
        std::printf("%zu keys: median %.2f ms, 90th percentile %.2f ms, worst %.2f ms\n",
                    _latencies.size(), ms(_latencies[_latencies.size() / 2]),
                    ms(_latencies[_latencies.size() * 9 / 10]), ms(_latencies.back()));
        std::fflush(stdout);
        QCoreApplication::quit();
    }
};

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tavlo"));
    QGuiApplication::setApplicationName(QStringLiteral("Tavlo"));
    prepareApplication();
    ThemeProvider theme(SettingsStore::instance());
    theme.init();
    ThemeProvider::setInstance(&theme);

    QQmlApplicationEngine engine;
    prepareEngine(engine);
    engine.load(QUrl(QStringLiteral("qrc:/Tavlo/OrnimoApp.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    Typist typist(window, argc > 1 ? std::max(1, atoi(argv[1])) : 1000);
    typist.start();
    const int status = QGuiApplication::exec();
    ThemeProvider::setInstance(nullptr);
    return status;
}
