import QtQuick
import Tavlo
import QtQuick.Layouts

// A dialog's two answers at its end side: a flat one, then the filled one in the primary colour.
Item {
    id: buttons

    property string plainText
    property string filledText
    // The filled answer can be given (a save dialog's, while the name can be saved).
    property bool filledEnabled: true
    readonly property alias plainButton: plainButton
    readonly property alias filledButton: filledButton
    signal plainClicked
    signal filledClicked

    implicitHeight: row.implicitHeight + 2 * Theme.gapL

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: Theme.gapL
        spacing: Theme.gapS

        // In reading order after a spacer, so the pair sits at the end side.
        Item {
            Layout.fillWidth: true
        }
        OutlineButton {
            id: plainButton
            objectName: "plainButton"
            flat: true
            text: buttons.plainText
            radius: Theme.radiusChip
            ringRadius: radius
            fontSize: Theme.fontSubtitle
            implicitHeight: Theme.dialogButtonHeight
            implicitWidth: Math.max(Theme.dialogButtonMinWidth, contentWidth + 2 * Theme.gapS)
            onClicked: buttons.plainClicked()
        }
        PrimaryButton {
            id: filledButton
            objectName: "filledButton"
            enabled: buttons.filledEnabled
            text: buttons.filledText
            radius: Theme.radiusChip
            ringRadius: radius
            implicitHeight: Theme.dialogButtonHeight
            implicitWidth: Math.max(Theme.dialogFilledButtonMinWidth, label.implicitWidth + 2 * Theme.gapS)
            onClicked: buttons.filledClicked()
        }
    }
}
