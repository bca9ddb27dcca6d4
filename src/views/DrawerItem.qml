import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import QtQuick.Layouts

// One row of the navigation drawer.
ItemDelegate {
    id: item

    property string iconName
    property bool selected: false

    Layout.fillWidth: true
    Layout.leftMargin: 12
    Layout.rightMargin: 12
    implicitHeight: 52
    highlighted: false
    background: Rectangle {
        radius: 14
        color: item.selected ? Qt.alpha(Theme.primary, 0.12)
                             : (item.hovered ? Qt.alpha(Theme.textOnSurface, 0.05) : "transparent")
    }
    contentItem: RowLayout {
        spacing: 16
        Icon {
            name: item.iconName
            color: item.selected ? Theme.primary : Theme.fadedText
        }
        Text {
            Layout.fillWidth: true
            text: item.text
            font.pixelSize: 15
            font.weight: item.selected ? Font.Bold : Font.Normal
            color: item.selected ? Theme.primary : Theme.textOnSurface
            horizontalAlignment: Text.AlignLeft
        }
    }
    Accessible.name: text
    Accessible.onPressAction: clicked()
}
