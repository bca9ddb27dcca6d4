import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tavlo.Core

// Asks before a purity that the app set itself is changed by hand. Closing it without an
// answer counts as no.
Dialog {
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
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 380)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Theme.gapXl
    background: Rectangle {
        radius: Theme.radiusDialog
        color: Theme.surface
    }
    header: Text {
        padding: Theme.gapXl
        bottomPadding: 0
        text: "تغییر عیار طلا"
        color: Theme.textOnSurface
        font.pixelSize: Theme.fontTitle
        font.weight: Font.Bold
    }
    contentItem: Text {
        text: "این فیلد به صورت خودکار بر اساس انتخاب شما (نو یا دست دوم) تنظیم شده است. آیا میخواهید آن را به صورت دستی تغییر دهید؟"
        color: Theme.fadedText
        font.pixelSize: Theme.fontBody
        lineHeight: 1.4
        wrapMode: Text.Wrap
    }
    footer: DialogButtons {
        plainText: "خیر"
        filledText: "بله"
        onPlainClicked: dialog.answer(false)
        onFilledClicked: dialog.answer(true)
    }
    // Made for one question: it goes once closed.
    onClosed: {
        answer(false);
        destroy();
    }
}
