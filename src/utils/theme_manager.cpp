#include "utils/theme_manager.h"

#include "platform/debug_log.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>
#include <QPointer>

namespace {
const QString themeKey = QStringLiteral("user_theme_mode");
QPointer<ThemeProvider> &instanceSlot() {
    static QPointer<ThemeProvider> provider;
    return provider;
}
} // namespace

ThemeProvider::ThemeProvider(std::shared_ptr<SettingsStore> store, QObject *parent)
    : QObject(parent)
    , _store(std::move(store))
    , _platformDark(platformPrefersDark()) {
    // qApp would cast to QGuiApplication, which a GUI-less test process does not have.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ThemeProvider::~ThemeProvider() = default;

bool ThemeProvider::platformPrefersDark() {
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

bool ThemeProvider::isDark() const {
    switch (_mode) {
    case Mode::Dark:
        return true;
    case Mode::Light:
        return false;
    case Mode::System:
        break;
    }
    return _platformDark;
}

void ThemeProvider::init() {
    const SettingsStore::Read saved = _store->read(themeKey);
    if (!saved.ok()) {
        DebugLog::write(QStringLiteral("Error loading theme: ") + saved.error);
        return;
    }
    const bool wasDark = isDark();
    if (saved.value == QLatin1String("dark"))
        _mode = Mode::Dark;
    else if (saved.value == QLatin1String("light"))
        _mode = Mode::Light;
    notify(wasDark);
}

void ThemeProvider::setTheme(Mode mode) {
    if (mode == Mode::System)
        return; // only the toggle changes the mode, and it knows light and dark alone
    const bool wasDark = isDark();
    _mode = mode;
    // Listeners first, so the switch never waits for the store.
    notify(wasDark);
    const QString error = _store->write(themeKey, mode == Mode::Dark ? QStringLiteral("dark")
                                                                     : QStringLiteral("light"));
    if (!error.isEmpty())
        DebugLog::write(QStringLiteral("Error saving theme: ") + error);
}

void ThemeProvider::notify(bool wasDark) {
    emit modeChanged();
    if (wasDark != isDark())
        emit isDarkChanged();
}

bool ThemeProvider::eventFilter(QObject *watched, QEvent *event) {
    if (watched == QCoreApplication::instance() &&
        event->type() == QEvent::ApplicationPaletteChange) {
        const bool wasDark = isDark();
        _platformDark = platformPrefersDark();
        if (wasDark != isDark())
            emit isDarkChanged();
    }
    return QObject::eventFilter(watched, event);
}

void ThemeProvider::setInstance(ThemeProvider *provider) {
    instanceSlot() = provider;
}

ThemeProvider *ThemeProvider::create(QQmlEngine *, QJSEngine *engine) {
    ThemeProvider *provider = instanceSlot();
    if (!provider) {
        // Only reached where no start-up ran (QML tests): the engine then owns this one.
        auto fresh = std::make_unique<ThemeProvider>(SettingsStore::instance());
        fresh->init();
        instanceSlot() = fresh.get();
        return fresh.release();
    }
    engine->setObjectOwnership(provider, QJSEngine::CppOwnership);
    return provider;
}
