#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The one application-wide handle on the main layout's page frame: any screen's menu
// button opens the drawer through it; with no main layout shown it does nothing.
class MainScaffoldKey : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The drawer of the main layout that is shown, or null. Held weakly.
    Q_PROPERTY(QObject *drawer READ drawer WRITE setDrawer NOTIFY drawerChanged)

public:
    using QObject::QObject;

    QObject *drawer() const { return m_drawer; }
    void setDrawer(QObject *drawer);

    Q_INVOKABLE void openDrawer();
    Q_INVOKABLE void closeDrawer();

signals:
    void drawerChanged();

private:
    QPointer<QObject> m_drawer;
};
