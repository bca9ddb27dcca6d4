import QtQuick
import Tavlo
import QtQuick.Layouts

// A row of a list to pick from: an icon, a name and a faded line under it. Pressed by the
// pointer, by Enter or Space while it has the focus (a list view gives its current row the
// focus), or by a screen reader; named by its name, with its line as description.
PlainButton {
    id: row

    property string iconName
    property color iconColor: Theme.primary
    property string detail

    implicitHeight: Theme.listRowHeight
    // The list is one Tab stop; its arrows move between rows.
    activeFocusOnTab: false
    ringRadius: Theme.radiusChip
    Accessible.role: Accessible.ListItem
    Accessible.description: detail
    // A list row has no Press of its own: the handler both offers and does it.
    Accessible.onPressAction: row.press()

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusChip
        color: row.down ? Theme.primaryTint : (row.hovered || row.activeFocus ? Theme.primaryWash : Theme.noFill)
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.gapM
        anchors.rightMargin: Theme.gapM
        spacing: Theme.gapM
        Icon {
            name: row.iconName
            color: row.iconColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Text {
                objectName: "rowName"
                Layout.fillWidth: true
                text: row.text
                // At the start side whatever the name's own script.
                horizontalAlignment: Text.AlignLeft
                color: Theme.textOnSurface
                font.pixelSize: Theme.fontBody
                elide: Text.ElideMiddle
            }
            Text {
                objectName: "rowDetail"
                Layout.fillWidth: true
                visible: text.length > 0
                text: row.detail
                horizontalAlignment: Text.AlignLeft
                color: Theme.fadedText
                font.pixelSize: Theme.fontLabel
                elide: Text.ElideRight
            }
        }
    }
}
