import QtQuick
import Tavlo
import Tavlo.Core

// Shows one screen at a time and the navigation that switches between them: in a wide window
// the side navigation, always in view; below that the drawer, opened from each screen's menu
// button. Leaving a screen destroys it, so a return starts it afresh. Screens, the rail and the
// drawer are named by file, so none of them is loaded before it is needed.
Item {
    id: mainLayout

    property int selectedIndex: 0
    readonly property bool railShown: width >= Theme.railFrom
    // The navigation drawer, made once the first frame is on screen or when first asked for.
    // Untyped, so this file does not load the drawer's file.
    property var drawer: null
    readonly property alias currentScreen: screenLoader.item

    function onItemTapped(index: int) {
        selectedIndex = index;
        MainScaffoldKey.closeDrawer();
    }

    function ensureDrawer() {
        if (!drawer && !railShown)
            drawer = Qt.createComponent("NavigationDrawer.qml").createObject(mainLayout, {
                    "layout": mainLayout
                });
    }

    function openDrawer() {
        ensureDrawer();
        drawer?.open();
    }

    function closeDrawer() {
        drawer?.close();
    }

    // Gives the keyboard to the shown screen's menu button, which every screen's top bar has.
    function focusMenuButton() {
        const find = item => {
            if (item.objectName === "menuButton")
                return item;
            for (let i = 0; i < item.children.length; ++i) {
                const found = find(item.children[i]);
                if (found)
                    return found;
            }
            return null;
        };
        const button = screenLoader.item ? find(screenLoader.item) : null;
        button?.forceActiveFocus(Qt.TabFocusReason);
    }

    onRailShownChanged: {
        MainScaffoldKey.railShown = railShown;
        if (railShown)
            closeDrawer();
    }

    // On the start side (the right, mirrored), the screen beside it.
    Loader {
        id: railLoader
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: Theme.railWidth
        active: mainLayout.railShown
        Component.onCompleted: setSource("NavigationRail.qml", {
                "layout": mainLayout
            })
    }

    Loader {
        id: screenLoader
        anchors.fill: parent
        anchors.leftMargin: mainLayout.railShown ? Theme.railWidth : 0
        source: Qt.resolvedUrl(AppInfo.screens[mainLayout.selectedIndex].file)
    }

    // Keyboard shortcuts, as the about screen lists them.
    Shortcut {
        sequence: "Ctrl+1"
        onActivated: mainLayout.onItemTapped(0)
    }
    Shortcut {
        sequence: "Ctrl+2"
        onActivated: mainLayout.onItemTapped(1)
    }
    Shortcut {
        sequence: "Ctrl+3"
        onActivated: mainLayout.onItemTapped(2)
    }
    Shortcut {
        sequence: "Ctrl+4"
        onActivated: mainLayout.onItemTapped(3)
    }
    Shortcut {
        sequence: "Ctrl+5"
        onActivated: mainLayout.onItemTapped(4)
    }
    Shortcut {
        sequence: "Ctrl+6"
        onActivated: mainLayout.onItemTapped(5)
    }
    Shortcut {
        sequence: "Ctrl+T"
        onActivated: ThemeProvider.setTheme(Theme.dark ? ThemeProvider.Light : ThemeProvider.Dark)
    }

    // The drawer's edge swipe works from the moment the window shows.
    AfterFrame {
        onFrameDone: mainLayout.ensureDrawer()
    }

    Component.onCompleted: {
        MainScaffoldKey.scaffold = mainLayout;
        MainScaffoldKey.railShown = railShown;
    }
    Component.onDestruction: {
        if (MainScaffoldKey.scaffold === mainLayout)
            MainScaffoldKey.scaffold = null;
    }
}
