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
    // The main layout that is shown, or null. Held weakly. It answers openDrawer() and
    // closeDrawer(), so its drawer may be made on first use.
    Q_PROPERTY(QObject *scaffold READ scaffold WRITE setScaffold NOTIFY scaffoldChanged)
    // The layout keeps its side navigation in view (a wide window): screens show no menu
    // button then, and there is no drawer to open.
    Q_PROPERTY(bool railShown READ railShown WRITE setRailShown NOTIFY railShownChanged)

public:
    using QObject::QObject;

    QObject *scaffold() const { return _scaffold; }
    void setScaffold(QObject *scaffold);
    bool railShown() const { return _railShown; }
    void setRailShown(bool shown);

    Q_INVOKABLE void openDrawer();
    Q_INVOKABLE void closeDrawer();
    // Shows the screen at that index of AppInfo::screens, as the navigation would.
    Q_INVOKABLE void showScreen(int index);

signals:
    void scaffoldChanged();
    void railShownChanged();

private:
    QPointer<QObject> _scaffold;
    bool _railShown = false;
};
