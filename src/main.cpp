#include "app_setup.h"
#include "platform/first_frame.h"
#include "platform/settings_store.h"
#include "platform/window_placement.h"
#include "utils/theme_manager.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QThread>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

#ifdef TAVLO_FIRST_FRAME_PROBE
#include "first_frame_probe.h"
#endif

Q_IMPORT_QML_PLUGIN(TavloCorePlugin)
Q_IMPORT_QML_PLUGIN(TavloUiPlugin)

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    // The price fetch the calculator starts at set-up needs the TLS library and its default
    // configuration (the ciphers and curves it offers), whose making would hold up the
    // window's build; another thread makes them meanwhile, and the fetch finds them ready.
    const std::unique_ptr<QThread> tlsWarmUp(QThread::create([] {
        if (QSslSocket::supportsSsl())
            QSslConfiguration::defaultConfiguration();
    }));
    tlsWarmUp->start();
    QGuiApplication::setOrganizationName(QStringLiteral("Tavlo"));
    QGuiApplication::setApplicationName(QStringLiteral("Tavlo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tavlo"));
    prepareApplication();

    // The saved theme is known before the first frame, so that frame is drawn in it.
    ThemeProvider theme(SettingsStore::instance());
    theme.init();
    ThemeProvider::setInstance(&theme);

    // The window opens where and as large as it was last time, from its very first frame.
    WindowPlacement placement(SettingsStore::instance());
    // What would compete with the first frame (the history) waits until it is on screen.
    FirstFrame::expect();
    QQmlApplicationEngine engine;
    engine.setInitialProperties(placement.initialProperties());
    prepareEngine(engine);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Tavlo/OrnimoApp.qml")));
    if (!engine.rootObjects().isEmpty()) {
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
#ifdef TAVLO_FIRST_FRAME_PROBE
        // Only the start-up benchmark's build of the app reports its first frame.
        installFirstFrameProbe(window);
#endif
        placement.follow(window);
        // Some render loops report the swap from inside the frame: a zero timer after it.
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [] { QTimer::singleShot(0, [] { FirstFrame::shown(); }); }, Qt::SingleShotConnection);
        // A window that is never drawn (started minimised) still gets its history.
        QTimer::singleShot(3000, [] { FirstFrame::shown(); });
    } else {
        FirstFrame::shown();
    }
    const int status = QGuiApplication::exec();
    tlsWarmUp->wait();
    return status;
}
