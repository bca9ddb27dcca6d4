import QtQuick
import Tavlo
import Tavlo.Core

// The top bar every screen has: title centred, and the menu button at the end edge opening
// the main layout's drawer. Transparent at rest; once the page's content lies beneath it, it
// takes the page's colour with a hairline and a soft shadow, so nothing reads through it.
Item {
    id: bar

    // True while the page is scrolled, so that content lies under the bar.
    property bool raised: false

    // Placed from the start side, before the title.
    property alias leading: leadingSlot.data
    // Placed toward the end side, before the menu button.
    property alias trailing: trailingSlot.data
    property alias title: titleSlot.data

    implicitHeight: Theme.topBarHeight

    Rectangle {
        objectName: "topBarBackground"
        anchors.fill: parent
        color: Theme.pageBackground
        opacity: bar.raised ? 1 : 0
        Behavior on opacity  {
            NumberAnimation {
                duration: Theme.blend
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Theme.strokeThin
            color: Theme.hairline
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.bottom
            height: Theme.gapS
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: Theme.barEdgeShadow
                }
                GradientStop {
                    position: 1
                    color: Theme.noFill
                }
            }
        }
    }

    // The start side's slot, then the end side's slot with the menu button at the very end
    // (mirrored, in the right-to-left layout).
    Row {
        id: leadingSlot
        anchors.left: parent.left
        anchors.leftMargin: Theme.gapS
        anchors.verticalCenter: parent.verticalCenter
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: Theme.gapS
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.gapXs
        Row {
            id: trailingSlot
            anchors.verticalCenter: parent.verticalCenter
        }
        IconButton {
            objectName: "menuButton"
            // A wide window keeps its side navigation in view instead.
            visible: !MainScaffoldKey.railShown
            iconName: "menu"
            tip: AppInfo.menuText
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
