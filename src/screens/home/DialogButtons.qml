import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import QtQuick.Layouts

// A dialog's two actions: a plain text button, then a filled one in the primary colour.
Item {
    id: buttons

    property string plainText
    property string filledText
    signal plainClicked
    signal filledClicked

    implicitHeight: row.implicitHeight + 32

    RowLayout {
    id: row
    anchors.fill: parent
    anchors.margins: 16
    spacing: Theme.gapS

    // In reading order after a spacer, so the pair sits at the end side.
    Item {
        Layout.fillWidth: true
    }
    Button {
        id: plainButton
        objectName: "plainButton"
        text: buttons.plainText
        flat: true
        background: Rectangle {
            implicitHeight: 40
            implicitWidth: 64
            radius: Theme.radiusChip
            color: plainButton.down ? Theme.primaryTint : (plainButton.hovered ? Theme.primaryWash : "transparent")
            FocusRing {
                shown: plainButton.visualFocus
                cornerRadius: parent.radius
            }
        }
        contentItem: Text {
            text: plainButton.text
            color: Theme.primary
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: buttons.plainClicked()
        // Screen readers press through this function: a Press handler as well would list the
        // button's Press action twice.
        function accessiblePressAction() {
            plainButton.clicked();
        }
        Accessible.name: text
    }
    Button {
        id: filledButton
        objectName: "filledButton"
        text: buttons.filledText
        flat: false
        highlighted: true
        font.weight: Font.Bold
        background: Rectangle {
            implicitHeight: 40
            implicitWidth: 96
            radius: Theme.radiusChip
            color: filledButton.down ? Theme.primaryPressed : Theme.primary
            FocusRing {
                shown: filledButton.visualFocus
                cornerRadius: parent.radius
            }
        }
        contentItem: Text {
            text: filledButton.text
            color: Theme.textOnPrimary
            font: filledButton.font
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: buttons.filledClicked()
        function accessiblePressAction() {
            filledButton.clicked();
        }
        Accessible.name: text
    }
}
}
