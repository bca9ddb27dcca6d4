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
    // Each {title, icon, file}; the main layout shows the one the drawer's index chooses (its
    // file relative to the layout's own).
    Q_PROPERTY(QVariantList screens READ screens CONSTANT)

public:
    using QObject::QObject;

    static QString version();
    static QString drawerVersionText() { return QStringLiteral("v") + version(); }
    static QString footerVersionText() { return QStringLiteral("Version ") + version(); }
    static QVariantList screens();
};
