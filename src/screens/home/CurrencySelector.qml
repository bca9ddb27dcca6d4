import QtQuick
import Tavlo

// The display currency: a pill that opens a menu of the two units.
PlainButton {
    id: pill

    // The pill's caption, the unit in force, and the units to choose from (each
    // {toman, key, label}).
    property string caption
    property string unitText
    property var currencies: []
    // The menu is made on the first tap; most sessions never open it. Untyped, so this
    // file does not load the menu's file.
    property var menu: null
    signal chosen(bool toman)

    implicitHeight: Theme.pillHeight
    implicitWidth: content.implicitWidth + 2 * Theme.gapM
    text: tip
    Accessible.role: Accessible.ButtonMenu
    // Read as it shows, with the unit in force; what it does is the description.
    Accessible.name: caption + " " + unitText
    Accessible.description: tip
    // A menu button's role has no Press of its own, so the handler both offers and does it.
    Accessible.onPressAction: pill.press()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: pill.down ? Theme.primaryBorder : (pill.hovered ? Theme.primaryHover : Theme.primaryVeil)
        border.color: Theme.primaryRing
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: Theme.gapXs
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.caption
            color: Theme.fadedText
            font.pixelSize: Theme.fontMicro
        }
        Text {
            objectName: "currentUnit"
            anchors.verticalCenter: parent.verticalCenter
            text: pill.unitText
            color: Theme.textOnSurface
            font.pixelSize: Theme.fontNote
            font.weight: Font.Bold
        }
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow_drop_down"
            size: Theme.iconXs
            color: Theme.textOnSurface
        }
    }

    onClicked: {
        if (!menu)
            menu = Qt.createComponent("CurrencyMenu.qml").createObject(pill, {
                    "pill": pill
                });
        menu?.open();
    }
}
