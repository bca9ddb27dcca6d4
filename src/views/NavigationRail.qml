import QtQuick
import Tavlo
import Tavlo.Core

// The side navigation of a wide window, in place of the menu button and its drawer: always in
// view on the start side, every screen as an icon over its name, the estimate with its count.
// Plain Qt Quick items, so it costs the first frame no control style.
Rectangle {
    id: rail

    required property MainLayout layout
    readonly property int selectedIndex: layout.selectedIndex

    objectName: "navigationRail"
    // The window's own colour shows through.
    color: Theme.noFill
    Accessible.role: Accessible.PageTabList
    Accessible.name: AppInfo.menuText

    // The rule between the rail and the screen, on the rail's end side.
    Rectangle {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: Theme.strokeThin
        color: Theme.hairline
    }

    Flickable {
        id: list
        anchors.fill: parent
        contentHeight: Math.max(height, column.implicitHeight)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: list.width
            height: list.contentHeight
            spacing: Theme.gapXs
            topPadding: Theme.gapXl
            bottomPadding: Theme.gapM

            // The screens in the order the app lists them; named one by one, since a delegate
            // may not reach this rail in qmllint 6.4.
            RailItem {
                id: row0
                screenIndex: 0
                selected: rail.selectedIndex === screenIndex
                KeyNavigation.down: row1
                onClicked: rail.layout.onItemTapped(screenIndex)
            }
            RailItem {
                id: row1
                screenIndex: 1
                selected: rail.selectedIndex === screenIndex
                KeyNavigation.up: row0
                KeyNavigation.down: row2
                onClicked: rail.layout.onItemTapped(screenIndex)
            }
            RailItem {
                id: row2
                screenIndex: 2
                selected: rail.selectedIndex === screenIndex
                KeyNavigation.up: row1
                KeyNavigation.down: row3
                onClicked: rail.layout.onItemTapped(screenIndex)
            }
            RailItem {
                id: row3
                screenIndex: 3
                selected: rail.selectedIndex === screenIndex
                badgeText: EstimateSession.lineCountText
                badgeDescription: EstimateSession.lineCountDescription
                KeyNavigation.up: row2
                KeyNavigation.down: row4
                onClicked: rail.layout.onItemTapped(screenIndex)
            }
            RailItem {
                id: row4
                screenIndex: 4
                selected: rail.selectedIndex === screenIndex
                KeyNavigation.up: row3
                KeyNavigation.down: row5
                onClicked: rail.layout.onItemTapped(screenIndex)
            }
            RailItem {
                id: row5
                screenIndex: 5
                selected: rail.selectedIndex === screenIndex
                KeyNavigation.up: row4
                onClicked: rail.layout.onItemTapped(screenIndex)
            }
        }
    }

    Text {
        objectName: "railVersion"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.gapM
        visible: list.contentHeight <= list.height
        text: AppInfo.drawerVersionText
        color: Theme.faintText
        font.pixelSize: Theme.fontLabel
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
