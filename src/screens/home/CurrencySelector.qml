import QtQuick
import Tavlo
import QtQuick.Controls
import QtQuick.Layouts

// The display currency: a pill that opens a menu of the two units.
AbstractButton {
    id: pill

    property bool isToman: false
    signal chosen(bool toman)

    implicitHeight: 36
    leftPadding: 12
    rightPadding: 12
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    hoverEnabled: true
    ToolTip.text: "تغییر واحد پول"
    ToolTip.visible: hovered
    ToolTip.delay: 500
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: "تغییر واحد پول"
    Accessible.onPressAction: clicked()

    background: Rectangle {
        radius: height / 2
        color: Qt.alpha(Theme.primary, pill.hovered ? 0.14 : 0.08)
        border.color: Qt.alpha(Theme.primary, 0.25)
    }
    contentItem: RowLayout {
        spacing: 4
        Label {
            text: "واحد پول"
            color: Theme.fadedText
            font.pixelSize: 10
        }
        Label {
            objectName: "currentUnit"
            text: pill.isToman ? "تومان" : "ریال"
            color: Theme.textOnSurface
            font.pixelSize: 13
            font.weight: Font.Bold
        }
        Icon {
            name: "arrow_drop_down"
            size: 18
            color: Theme.textOnSurface
        }
    }

    onClicked: unitMenu.open()

    component UnitItem: MenuItem {
        id: unitItem
        property bool current: false
        contentItem: RowLayout {
            Label {
                Layout.fillWidth: true
                text: unitItem.text
                color: unitItem.current ? Theme.primary : Theme.textOnSurface
                font.pixelSize: 14
                font.weight: unitItem.current ? Font.Bold : Font.Normal
            }
            Icon {
                visible: unitItem.current
                name: "check"
                size: 18
                color: Theme.primary
            }
        }
        Accessible.name: text
        Accessible.onPressAction: triggered()
    }

    Menu {
        id: unitMenu
        objectName: "unitMenu"
        y: pill.height + 4
        // Below the pill, flush with its start edge (the right one in right to left).
        x: pill.mirrored ? pill.width - width : 0
        UnitItem {
            objectName: "rialItem"
            text: "ریال"
            current: !pill.isToman
            onTriggered: pill.chosen(false)
        }
        UnitItem {
            objectName: "tomanItem"
            text: "تومان"
            current: pill.isToman
            onTriggered: pill.chosen(true)
        }
    }
}
