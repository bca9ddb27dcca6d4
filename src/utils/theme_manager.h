#pragma once

#include "platform/settings_store.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QQmlEngine;
class QJSEngine;

// Which theme the app shows, kept under "user_theme_mode" between runs.
class ThemeProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Mode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(bool isDark READ isDark NOTIFY isDarkChanged)

public:
    enum class Mode { Light, Dark, System };
    Q_ENUM(Mode)

    // No default constructor on purpose: Qt 6.4 prefers one over create() for singletons, and
    // QML would then make a second store in system mode instead of using start-up's.
    explicit ThemeProvider(std::shared_ptr<SettingsStore> store, QObject *parent = nullptr);
    ~ThemeProvider() override;

    Mode mode() const { return _mode; }
    // The theme in effect: the mode, or in system mode the platform's light or dark setting.
    bool isDark() const;

    // Reads the saved mode; failures are logged and leave the mode as it is.
    void init();
    Q_INVOKABLE void setTheme(ThemeProvider::Mode mode);

    // The one store that start-up makes; QML reaches it as a singleton.
    static void setInstance(ThemeProvider *provider);
    static ThemeProvider *create(QQmlEngine *, QJSEngine *);

    // The platform's own light/dark preference, as far as Qt 6.4 exposes it.
    static bool platformPrefersDark();

signals:
    void modeChanged();
    void isDarkChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void notify(bool wasDark);

    std::shared_ptr<SettingsStore> _store;
    Mode _mode = Mode::System;
    bool _platformDark = false;
};
