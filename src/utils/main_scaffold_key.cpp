#include "utils/main_scaffold_key.h"

void MainScaffoldKey::setDrawer(QObject *drawer) {
    if (m_drawer == drawer)
        return;
    m_drawer = drawer;
    emit drawerChanged();
}

void MainScaffoldKey::openDrawer() {
    if (m_drawer)
        QMetaObject::invokeMethod(m_drawer, "open");
}

void MainScaffoldKey::closeDrawer() {
    if (m_drawer)
        QMetaObject::invokeMethod(m_drawer, "close");
}
