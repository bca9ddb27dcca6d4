#include "views/main_scaffold_key.h"

#include <QVariant>

void MainScaffoldKey::setScaffold(QObject *scaffold) {
    if (_scaffold == scaffold)
        return;
    _scaffold = scaffold;
    emit scaffoldChanged();
}

void MainScaffoldKey::setRailShown(bool shown) {
    if (_railShown == shown)
        return;
    _railShown = shown;
    emit railShownChanged();
}

void MainScaffoldKey::openDrawer() {
    if (_scaffold)
        QMetaObject::invokeMethod(_scaffold, "openDrawer");
}

void MainScaffoldKey::closeDrawer() {
    if (_scaffold)
        QMetaObject::invokeMethod(_scaffold, "closeDrawer");
}

void MainScaffoldKey::showScreen(int index) {
    if (_scaffold)
        _scaffold->setProperty("selectedIndex", QVariant(index));
}
