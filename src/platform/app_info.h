#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the app says about itself: one version, the project's, in the forms the views show, and
// its screens in the order the drawer lists them.
class AppInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString drawerVersionText READ drawerVersionText CONSTANT)
    Q_PROPERTY(QString footerVersionText READ footerVersionText CONSTANT)
    // Built with the default .example hosts or a generated key: never a release. The views
    // learn nothing else of the build settings.
    Q_PROPERTY(bool developmentBuild READ developmentBuild CONSTANT)
    // Each {title, icon, file}; the main layout shows the one the drawer's index chooses (its
    // file relative to the layout's own).
    Q_PROPERTY(QVariantList screens READ screens CONSTANT)
    // Each {keys, action}: the keyboard shortcuts as the about screen lists them.
    Q_PROPERTY(QVariantList shortcuts READ shortcuts CONSTANT)

public:
    using QObject::QObject;

    static QString version();
    static QString drawerVersionText() { return QStringLiteral("v") + version(); }
    static QString footerVersionText() { return QStringLiteral("Version ") + version(); }
    static bool developmentBuild();
    static QVariantList screens();
    static QVariantList shortcuts();
};
