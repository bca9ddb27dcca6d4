#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the app says about itself: one version, the project's, in the forms the views show.
class AppInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString drawerVersionText READ drawerVersionText CONSTANT)
    Q_PROPERTY(QString footerVersionText READ footerVersionText CONSTANT)

public:
    using QObject::QObject;

    static QString version();
    static QString drawerVersionText() { return QStringLiteral("v") + version(); }
    static QString footerVersionText() { return QStringLiteral("Version ") + version(); }
};
