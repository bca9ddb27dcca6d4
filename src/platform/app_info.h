#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the app says about itself: its name, one version (the project's) in the forms the views
// show, its screens in the order the drawer lists them, its keys, and the words of the controls
// every screen shares.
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
    // The app's name (the window's title), in Persian too (the drawer's emblem).
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString persianName READ persianName CONSTANT)
    // The words of the controls every screen shares: the menu button (and the drawer it
    // opens), a banner's close icon, a page's scroll bar.
    Q_PROPERTY(QString menuText READ menuText CONSTANT)
    Q_PROPERTY(QString closeText READ closeText CONSTANT)
    Q_PROPERTY(QString scrollText READ scrollText CONSTANT)

public:
    using QObject::QObject;

    // The estimate's place in screens().
    static constexpr int estimateScreenIndex = 3;

    static QString version();
    static QString drawerVersionText() { return QStringLiteral("v") + version(); }
    static QString footerVersionText() { return QStringLiteral("Version ") + version(); }
    static bool developmentBuild();
    static QVariantList screens();
    static QVariantList shortcuts();
    static QString name() { return QStringLiteral("Tavlo"); }
    static QString persianName() { return QStringLiteral("تاولو"); }
    static QString menuText() { return QStringLiteral("منو"); }
    static QString closeText() { return QStringLiteral("بستن"); }
    static QString scrollText() { return QStringLiteral("پیمایش صفحه"); }
};
