import QtQuick
import Tavlo
import QtQuick.Controls

// A round icon button named by its tooltip.
ToolButton {
    id: button

    property string iconName
    property string tip
    property color iconColor: Theme.topBarIcon

    implicitWidth: 48
    implicitHeight: 48
    contentItem: Icon {
        name: button.iconName
        color: button.iconColor
    }
    ToolTip.text: tip
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.delay: 500
    Accessible.role: Accessible.Button
    Accessible.name: tip
    Accessible.onPressAction: clicked()
}
