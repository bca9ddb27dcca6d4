import QtQuick
import Tavlo
import Tavlo.Core

// Shows one screen at a time and the navigation drawer that switches between them.
// Leaving a screen destroys it, so a return starts it afresh. Screens and the drawer are
// named by file, so none of them is loaded before it is needed.
Item {
    id: mainLayout

    property int selectedIndex: 0
    // The navigation drawer, made once the first frame is on screen or when first asked for.
    // Untyped, so this file does not load the drawer's file.
    property var drawer: null
    readonly property alias currentScreen: screenLoader.item

    function onItemTapped(index: int) {
        selectedIndex = index;
        MainScaffoldKey.closeDrawer();
    }

    function ensureDrawer() {
        if (!drawer)
            drawer = Qt.createComponent("NavigationDrawer.qml").createObject(mainLayout, {
                layout: mainLayout
            });
    }

    function openDrawer() {
        ensureDrawer();
        drawer?.open();
    }

    function closeDrawer() {
        drawer?.close();
    }

    Loader {
        id: screenLoader
        anchors.fill: parent
        source: Qt.resolvedUrl(AppInfo.screens[mainLayout.selectedIndex].file)
    }

    // The drawer's edge swipe works from the moment the window shows.
    AfterFrame {
        onFrameDone: mainLayout.ensureDrawer()
    }

    Component.onCompleted: MainScaffoldKey.scaffold = mainLayout
    Component.onDestruction: {
        if (MainScaffoldKey.scaffold === mainLayout)
            MainScaffoldKey.scaffold = null;
    }
}
