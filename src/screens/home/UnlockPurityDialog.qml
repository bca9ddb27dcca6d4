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
    title: "تغییر عیار طلا"
    // The page sinks under black in both themes, and the dialog stands raised above it.
    T.Overlay.modal: Rectangle {
        color: Theme.scrim
    }
    // Named by its title even before a screen reader asks (the item is what it sees).
    Component.onCompleted: background.parent.Accessible.name = title
    background: RaisedSurface {
        radius: Theme.radiusDialog
    }
    header: Text {
        objectName: "dialogTitle"
        padding: Theme.gapXl
        bottomPadding: 0
        text: dialog.title
        color: Theme.textOnSurface
        font.pixelSize: Theme.fontTitle
        font.weight: Font.Bold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    contentItem: Text {
        objectName: "dialogBody"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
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
