#include "app_setup.h"
#include "test_bridge.h"
#include "utils/theme_manager.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(TavloCorePlugin)
Q_IMPORT_QML_PLUGIN(TavloUiPlugin)

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        prepareApplication();
        _bridge = std::make_unique<TestBridge>();
        // The one theme store, on the test's own settings, in system mode.
        _theme = std::make_unique<ThemeProvider>(SettingsStore::instance());
        ThemeProvider::setInstance(_theme.get());
    }

    void qmlEngineAvailable(QQmlEngine *engine) {
        prepareEngine(*engine);
        engine->rootContext()->setContextProperty(QStringLiteral("testBridge"), _bridge.get());
    }

    void cleanupTestCase() {
        ThemeProvider::setInstance(nullptr);
        // Qt frees the textures of images whose windows have gone at the next frame it draws;
        // one last frame lets it, so the leak check sees none of them.
        QQuickWindow window;
        window.grabWindow();
    }

private:
    std::unique_ptr<TestBridge> _bridge;
    std::unique_ptr<ThemeProvider> _theme;
};

QUICK_TEST_MAIN_WITH_SETUP(tavlo_qml, Setup)
#include "tst_qml.moc"
