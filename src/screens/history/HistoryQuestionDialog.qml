import QtQuick
import Tavlo

// A question of the history screen (replace the estimate being made, replace the history by a
// backup), or, with only its filled answer, a refusal told plainly. The safe answer has the
// focus; closing it without an answer counts as no. Made for one question, gone once closed.
ModalDialog {
    id: dialog

    property string body
    property string plainText
    property string filledText
    // A refusal: its words in the error colour, and only the filled answer to close it.
    property bool error: false
    property bool hasAnswered: false

    signal answered(bool yes)

    function answer(yes: bool) {
        if (hasAnswered)
            return;
        hasAnswered = true;
        answered(yes);
        close();
    }

    objectName: error ? "refusalDialog" : "questionDialog"
    width: Math.min(parent.width - 2 * Theme.gapXxl, Theme.questionDialogWidth)
    contentItem: Text {
        objectName: "dialogBody"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        text: dialog.body
        color: dialog.error ? Theme.error : Theme.fadedText
        font.pixelSize: Theme.fontBody
        font.weight: dialog.error ? Font.Bold : Font.Normal
        lineHeight: Theme.lineSnug
        wrapMode: Text.Wrap
    }
    footer: DialogButtons {
        id: answers
        plainText: dialog.plainText
        filledText: dialog.filledText
        plainButton.visible: dialog.plainText.length > 0
        onPlainClicked: dialog.answer(false)
        onFilledClicked: dialog.answer(true)
    }
    onOpened: (dialog.plainText.length > 0 ? answers.plainButton : answers.filledButton).forceActiveFocus(Qt.TabFocusReason)
    onClosed: {
        answer(false);
        destroy();
    }
}
