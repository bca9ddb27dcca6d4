import QtQuick
import Tavlo
import Tavlo.Core

// Asks before a new estimate throws away lines that were never kept. Its safe answer has the
// focus; closing it without an answer keeps the estimate.
ModalDialog {
    id: dialog

    required property EstimateScreenState state

    objectName: "newEstimateDialog"
    width: Math.min(parent.width - 2 * Theme.gapXxl, Theme.questionDialogWidth)
    title: state.newEstimateText
    contentItem: Text {
        objectName: "dialogBody"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        text: dialog.state.newEstimateQuestion
        color: Theme.fadedText
        font.pixelSize: Theme.fontBody
        lineHeight: Theme.lineSnug
        wrapMode: Text.Wrap
    }
    footer: DialogButtons {
        id: answers
        plainText: dialog.state.cancelText
        filledText: dialog.state.confirmNewText
        onPlainClicked: dialog.close()
        onFilledClicked: {
            dialog.state.answerNewEstimate(true);
            dialog.close();
        }
    }
    onOpened: answers.plainButton.forceActiveFocus()
    onClosed: destroy()
}
