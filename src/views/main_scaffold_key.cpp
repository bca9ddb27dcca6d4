#include "views/main_scaffold_key.h"

void MainScaffoldKey::setScaffold(QObject *scaffold) {
    if (_scaffold == scaffold)
        return;
    _scaffold = scaffold;
    emit scaffoldChanged();
}

void MainScaffoldKey::openDrawer() {
    if (_scaffold)
        QMetaObject::invokeMethod(_scaffold, "openDrawer");
}

void MainScaffoldKey::closeDrawer() {
    if (_scaffold)
        QMetaObject::invokeMethod(_scaffold, "closeDrawer");
}

// The layout's function takes an int: Qt 6.4 gives a typed QML function its C++ signature.
void MainScaffoldKey::showScreen(int index) {
    if (_scaffold)
        QMetaObject::invokeMethod(_scaffold, "onItemTapped", Q_ARG(int, index));
}
