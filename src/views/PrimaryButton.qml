import QtQuick
import Tavlo

// A button filled with the primary colour, for the main action of a page or a dialog: its label
// in bold, or a spinner while its action is under way. Paler while disabled, darker while pressed.
PlainButton {
    id: button

    property bool busy: false
    property real radius: Theme.radiusButton
    property int fontSize: Theme.fontSubtitle
    readonly property alias label: label
    // Made only while busy, so an idle page has nothing turning.
    readonly property alias spinner: spinner

    implicitHeight: Theme.buttonHeight
    implicitWidth: label.implicitWidth + 2 * Theme.gapS

    Rectangle {
        anchors.fill: parent
        radius: button.radius
        color: !button.enabled ? Theme.primaryDisabled : (button.down ? Theme.primaryPressed : Theme.primary)
    }
    Text {
        id: label
        anchors.centerIn: parent
        visible: !button.busy
        text: button.text
        // Dark on gold, white on green: the foreground of every filled button.
        color: Theme.textOnPrimary
        font.pixelSize: button.fontSize
        font.weight: Font.Bold
    }
    Loader {
        id: spinner
        anchors.centerIn: parent
        visible: button.busy
        active: visible
        sourceComponent: Spinner {
            width: Theme.spinnerSizeLarge
            height: Theme.spinnerSizeLarge
            color: Theme.textOnPrimary
        }
    }
}
