import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Tavlo.Core

// The navigation drawer: opens from the start (right) edge and lists the three screens.
Drawer {
    id: navigationDrawer

    required property MainLayout layout
    readonly property int selectedIndex: layout.selectedIndex
    // What had the keyboard as the drawer opened: it has it back once the drawer closes. When
    // a row changed the screen, that went with the old screen, and the new one's menu button
    // takes it, in the same place.
    property Item returnFocusTo: null
    property bool hadFocus: false

    objectName: "navigationDrawer"
    // The start side of the right-to-left layout; a Drawer's edge is never mirrored.
    edge: Qt.RightEdge
    // A wide window has its side navigation instead.
    interactive: !layout.railShown
    width: Math.min(Theme.drawerWidth, parent.width * Theme.drawerMaxShare)
    height: parent.height
    background: Rectangle {
        color: Theme.pageBackground
    }
    // Opened from the keyboard, the drawer takes the keys: Tab walks its rows, Enter or Space
    // chooses one, Esc closes it.
    focus: true
    onOpened: [row0, row1, row2, row3, row4, row5][selectedIndex]?.forceActiveFocus(Qt.TabFocusReason)
    onAboutToShow: {
        returnFocusTo = layout.Window.activeFocusItem;
        hadFocus = returnFocusTo !== null && returnFocusTo !== layout.Window.contentItem;
    }
    onClosed: {
        // An item of the screen just left may linger out of the window until it is deleted.
        if (returnFocusTo?.Window.window)
            returnFocusTo.forceActiveFocus(Qt.TabFocusReason);
        else if (hadFocus)
            layout.focusMenuButton();
    }
    // The page sinks under black in both themes while the drawer is open.
    T.Overlay.modal: Rectangle {
        color: Theme.scrim
    }
    // Named after the button that opens it. A popup takes no attached Accessible of its own:
    // its item, which screen readers see, does.
    Component.onCompleted: background.parent.Accessible.name = AppInfo.menuText

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.gapXs

        Rectangle {
            Layout.fillWidth: true
            Layout.bottomMargin: Theme.gapM
            implicitHeight: headerColumn.implicitHeight + 2 * Theme.gapXxl
            color: Theme.primaryWash
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: Theme.strokeThin
                color: Theme.primaryHalo
            }
            Column {
                id: headerColumn
                anchors.centerIn: parent
                spacing: Theme.gapSm
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Theme.emblemCircle
                    height: Theme.emblemCircle
                    radius: width / 2
                    color: Theme.primaryTile
                    border.color: Theme.primaryEdge
                    border.width: Theme.strokeThick
                    Text {
                        objectName: "drawerBrand"
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        anchors.centerIn: parent
                        text: AppInfo.persianName
                        color: Theme.primary
                        font.pixelSize: Theme.fontEmblem
                        font.weight: Font.Black
                    }
                }
                Text {
                    objectName: "drawerLatinBrand"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: AppInfo.name
                    color: Theme.fadedText
                    font.pixelSize: Theme.fontBody
                    font.weight: Font.Light
                    font.letterSpacing: Theme.brandLetterSpacing
                }
            }
        }

        // The screens in the order the state lists them; named one by one, since a delegate
        // may not reach this drawer in qmllint 6.4.
        DrawerItem {
            id: row0
            screenIndex: 0
            selected: navigationDrawer.selectedIndex === screenIndex
            onClicked: navigationDrawer.layout.onItemTapped(screenIndex)
        }
        DrawerItem {
            id: row1
            screenIndex: 1
            selected: navigationDrawer.selectedIndex === screenIndex
            onClicked: navigationDrawer.layout.onItemTapped(screenIndex)
        }
        DrawerItem {
            id: row2
            screenIndex: 2
            selected: navigationDrawer.selectedIndex === screenIndex
            onClicked: navigationDrawer.layout.onItemTapped(screenIndex)
        }
        DrawerItem {
            id: row3
            screenIndex: 3
            badgeText: EstimateSession.lineCountText
            badgeDescription: EstimateSession.lineCountDescription
            selected: navigationDrawer.selectedIndex === screenIndex
            onClicked: navigationDrawer.layout.onItemTapped(screenIndex)
        }
        DrawerItem {
            id: row4
            screenIndex: 4
            selected: navigationDrawer.selectedIndex === screenIndex
            onClicked: navigationDrawer.layout.onItemTapped(screenIndex)
        }
        DrawerItem {
            id: row5
            screenIndex: 5
            selected: navigationDrawer.selectedIndex === screenIndex
            onClicked: navigationDrawer.layout.onItemTapped(screenIndex)
        }

        Item {
            Layout.fillHeight: true
        }

        Text {
            objectName: "versionLabel"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: Theme.gapL
            text: AppInfo.drawerVersionText
            color: Theme.faintText
            font.pixelSize: Theme.fontLabel
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
