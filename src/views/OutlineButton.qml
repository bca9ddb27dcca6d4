import QtQuick
import Tavlo
import QtQuick.Layouts

// A button drawn in the primary colour on no fill: an optional icon and a label inside an
// outline. `strong` draws the outline in the primary colour itself, a little thicker, with an
// extra-black label (the one way on when prices fail); `flat` draws none (a dialog's other
// answer).
PlainButton {
    id: button

    property string iconName
    property bool strong: false
    property bool flat: false
    property real radius: Theme.radiusButton
    property int fontSize: Theme.fontBody
    readonly property real contentWidth: content.implicitWidth

    implicitHeight: Theme.chipHeight
    implicitWidth: content.implicitWidth + 2 * Theme.gapS
    // Paler while it cannot be pressed.
    opacity: enabled ? 1 : Theme.staleOpacity

    Rectangle {
        anchors.fill: parent
        radius: button.radius
        color: button.down ? Theme.primaryTint : (button.hovered && !button.strong ? Theme.primaryWash : Theme.noFill)
        border.color: button.strong ? Theme.primary : Theme.primaryBorder
        border.width: button.flat ? 0 : (button.strong ? Theme.strokeMedium : Theme.strokeThin)
    }
    RowLayout {
        id: content
        anchors.centerIn: parent
        spacing: Theme.gapS
        Icon {
            visible: button.iconName.length > 0
            name: button.iconName
            size: Theme.iconS
            color: Theme.primary
        }
        Text {
            text: button.text
            color: Theme.primary
            font.pixelSize: button.fontSize
            font.weight: button.strong ? Font.Black : (button.flat ? Font.Normal : Font.Bold)
        }
    }
}
