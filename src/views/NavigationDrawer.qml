import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavlo.Core

// The navigation drawer: opens from the start (right) edge and lists the three screens.
Drawer {
    id: navigationDrawer

    required property MainLayout layout
    readonly property int selectedIndex: layout.selectedIndex

    objectName: "navigationDrawer"
    // The start side of the right-to-left layout; a Drawer's edge is never mirrored.
    edge: Qt.RightEdge
    width: Math.min(304, parent.width * 0.82)
    height: parent.height
    background: Rectangle {
        color: Theme.pageBackground
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 4

        Rectangle {
            Layout.fillWidth: true
            Layout.bottomMargin: 12
            implicitHeight: headerColumn.implicitHeight + 48
            color: Qt.alpha(Theme.primary, 0.05)
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Qt.alpha(Theme.primary, 0.15)
            }
            Column {
                id: headerColumn
                anchors.centerIn: parent
                spacing: 10
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 88
                    height: 88
                    radius: 44
                    color: Qt.alpha(Theme.primary, 0.1)
                    border.color: Qt.alpha(Theme.primary, 0.5)
                    border.width: 2
                    Text {
                        anchors.centerIn: parent
                        text: "تاولو"
                        color: Theme.primary
                        font.pixelSize: 26
                        font.weight: Font.Black
                    }
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Tavlo"
                    color: Theme.fadedText
                    font.pixelSize: 14
                    font.weight: Font.Light
                    font.letterSpacing: 4
                }
            }
        }

        Repeater {
            model: AppInfo.screens
            DrawerItem {
                required property var modelData
                required property int index
                objectName: "drawerItem" + index
                iconName: modelData.icon
                text: modelData.title
                selected: navigationDrawer.selectedIndex === index
                onClicked: navigationDrawer.layout.onItemTapped(index)
            }
        }

        Item {
            Layout.fillHeight: true
        }

        Text {
            objectName: "versionLabel"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 16
            text: AppInfo.drawerVersionText
            color: Qt.alpha(Theme.textOnSurface, 0.4)
            font.pixelSize: 12
        }
    }
}
