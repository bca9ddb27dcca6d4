import QtQuick
import Tavlo
import QtQuick.Layouts

// The display currency: a pill that opens a menu of the two units.
PlainButton {
    id: pill

    // The unit in force, and the units to choose from (each {toman, key, label}).
    property string unitText
    property var currencies: []
    // The menu is made on the first tap; most sessions never open it. Untyped, so this
    // file does not load the menu's file.
    property var menu: null
    signal chosen(bool toman)

    implicitHeight: 36
    implicitWidth: content.implicitWidth + 24
    tip: "تغییر واحد پول"
    text: tip
    Accessible.role: Accessible.ButtonMenu
    // Read as it shows, with the unit in force; what it does is the description.
    Accessible.name: "واحد پول " + unitText
    Accessible.description: tip
    // Its role has no Press of its own, so the handler both offers and does it.
    Accessible.onPressAction: pill.clicked()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: pill.down ? Theme.primaryBorder : (pill.hovered ? Theme.primaryHover : Theme.primaryVeil)
        border.color: Theme.primaryRing
    }
    RowLayout {
        id: content
        anchors.centerIn: parent
        spacing: Theme.gapXs
        Text {
            text: "واحد پول"
            color: Theme.fadedText
            font.pixelSize: Theme.fontMicro
        }
        Text {
            objectName: "currentUnit"
            text: pill.unitText
            color: Theme.textOnSurface
            font.pixelSize: Theme.fontNote
            font.weight: Font.Bold
        }
        Icon {
            name: "arrow_drop_down"
            size: 18
            color: Theme.textOnSurface
        }
    }

    onClicked: {
        if (!menu)
            menu = Qt.createComponent("CurrencyMenu.qml").createObject(pill, { pill: pill });
        menu?.open();
    }
}
