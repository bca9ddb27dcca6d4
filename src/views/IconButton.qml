import QtQuick
import Tavlo

// A round icon button named by its tooltip.
PlainButton {
    id: button

    property string iconName
    property color iconColor: Theme.topBarIcon

    implicitWidth: 48
    implicitHeight: 48
    text: tip

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.alpha(button.iconColor, button.down ? 0.16 : (button.hovered ? 0.08 : 0))
    }
    Icon {
        anchors.centerIn: parent
        name: button.iconName
        color: button.iconColor
    }
}
