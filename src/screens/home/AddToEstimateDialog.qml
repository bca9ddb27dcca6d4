import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// Adds the shown result to the estimate being made, with an optional description typed here.
// Enter adds, Esc cancels. Each opening starts empty (the state empties the description when
// it asks for the dialog).
ModalDialog {
    id: dialog

    required property HomeScreenState state

    function add() {
        dialog.state.addToEstimate();
        close();
    }

    objectName: "addToEstimateDialog"
    width: Math.min(parent.width - 2 * Theme.pageMargin, Theme.dialogWidth)
    title: state.addToEstimateText

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.gapS
        LineField {
            id: descriptionField
            objectName: "descriptionField"
            Layout.fillWidth: true
            hint: dialog.state.descriptionLabel
            value: dialog.state.lineDescription
            onUserEdited: text => dialog.state.lineDescription = text
            onAccepted: dialog.add()
        }
        Text {
            objectName: "dialogBody"
            Layout.fillWidth: true
            text: dialog.state.descriptionNote
            color: Theme.fadedText
            font.pixelSize: Theme.fontLabel
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    onOpened: descriptionField.forceActiveFocus()
    // Made for one opening: it goes once closed.
    onClosed: destroy()

    footer: DialogButtons {
        plainText: dialog.state.cancelText
        filledText: dialog.state.addText
        onPlainClicked: dialog.close()
        onFilledClicked: dialog.add()
    }
}
