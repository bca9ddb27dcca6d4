import QtQuick
import Tavlo
import Tavlo.Core

// Asks before a purity that the app set itself is changed by hand. Closing it without an
// answer counts as no.
ModalDialog {
    id: dialog

    required property HomeScreenState state
    property bool hasAnswered: false

    function answer(yes: bool) {
        if (hasAnswered)
            return;
        hasAnswered = true;
        state.answerUnlockPurity(yes);
        close();
    }

    objectName: "unlockPurityDialog"
    width: Math.min(parent.width - 2 * Theme.gapXxl, Theme.questionDialogWidth)
    title: state.unlockTitle
    contentItem: Text {
        objectName: "dialogBody"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        text: dialog.state.unlockQuestion
        color: Theme.fadedText
        font.pixelSize: Theme.fontBody
        lineHeight: Theme.lineSnug
        wrapMode: Text.Wrap
    }
    footer: DialogButtons {
        plainText: dialog.state.noText
        filledText: dialog.state.yesText
        onPlainClicked: dialog.answer(false)
        onFilledClicked: dialog.answer(true)
    }
    // Made for one question: it goes once closed.
    onClosed: {
        answer(false);
        destroy();
    }
}
