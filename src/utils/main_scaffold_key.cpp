#include "utils/main_scaffold_key.h"

void MainScaffoldKey::setScaffold(QObject *scaffold) {
    if (m_scaffold == scaffold)
        return;
    m_scaffold = scaffold;
    emit scaffoldChanged();
}

void MainScaffoldKey::openDrawer() {
    if (m_scaffold)
        QMetaObject::invokeMethod(m_scaffold, "openDrawer");
}

void MainScaffoldKey::closeDrawer() {
    if (m_scaffold)
        QMetaObject::invokeMethod(m_scaffold, "closeDrawer");
}
