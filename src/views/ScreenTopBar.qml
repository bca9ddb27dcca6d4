import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// The top bar every screen has: transparent, no elevation, title centred, and the menu
// button at the end edge opening the main layout's drawer.
Item {
    id: bar

    // Placed from the start side, before the title.
    property alias leading: leadingSlot.data
    // Placed toward the end side, before the menu button.
    property alias trailing: trailingSlot.data
    property alias title: titleSlot.data

    implicitHeight: 64

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.gapS
        anchors.rightMargin: Theme.gapS
        spacing: Theme.gapXs

        Row {
            id: leadingSlot
            Layout.alignment: Qt.AlignVCenter
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        Row {
            id: trailingSlot
            Layout.alignment: Qt.AlignVCenter
        }
        IconButton {
            objectName: "menuButton"
            iconName: "menu"
            tip: "منو"
            onClicked: MainScaffoldKey.openDrawer()
        }
    }
    Item {
        id: titleSlot
        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
    }
}
