import QtQuick
import Tavlo

// A round icon button named by its tooltip.
PlainButton {
    id: button

    property string iconName
    property color iconColor: Theme.topBarIcon

    implicitWidth: Theme.iconButtonSize
    implicitHeight: Theme.iconButtonSize
    text: tip

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        // The veil takes the icon's own colour, which each caller chooses, so it is derived here.
        color: Qt.alpha(button.iconColor, button.down ? Theme.pressOpacity : (button.hovered ? Theme.hoverOpacity : 0))
    }
    Icon {
        anchors.centerIn: parent
        name: button.iconName
        color: button.iconColor
    }
}
