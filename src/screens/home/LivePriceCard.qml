import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// The live prices of new and used gold, in a frosted frame at the top of the screen.
GlassContainer {
    id: card

    required property HomeScreenState state

    Layout.fillWidth: true
    blur: 10
    fillOpacity: Theme.dark ? 0.05 : 0.4

    component LivePriceItem: ColumnLayout {
        id: item
        property string caption
        property string valueText
        property string unit
        spacing: Theme.gapXs
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: item.caption
            color: Theme.fadedText
            font.pixelSize: Theme.fontLabel
        }
        Text {
            objectName: "priceValue"
            Layout.alignment: Qt.AlignHCenter
            text: item.valueText
            color: Theme.primary
            font.pixelSize: Theme.fontFigure
            font.weight: Font.Bold
            Accessible.name: item.caption
            Accessible.description: text
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: item.unit
            color: Theme.fadedText
            font.pixelSize: Theme.fontCaption
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    RowLayout {
        width: parent.width
        LivePriceItem {
            objectName: "newGoldItem"
            caption: "مظنه طلا (نو)"
            valueText: card.state.newGoldPriceText
            unit: card.state.unitText
        }
        Item {
            Layout.fillWidth: true
        }
        Rectangle {
            implicitWidth: 1
            Layout.fillHeight: true
            color: Theme.divider
        }
        Item {
            Layout.fillWidth: true
        }
        LivePriceItem {
            objectName: "usedGoldItem"
            caption: "مظنه طلا (کارکرده)"
            valueText: card.state.usedGoldPriceText
            unit: card.state.unitText
        }
    }
}
