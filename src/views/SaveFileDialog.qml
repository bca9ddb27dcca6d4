import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavlo.Core

// Asks where to save a file and under what name, in the app's own look: the folder with its
// subfolders and the files of the kind saved (sizes, Jalali dates), a way up, home and
// Documents, and the name, proposed with the part before its suffix selected. Enter in the
// name saves, Esc cancels; a taken name asks first whether to replace the file. Made for one
// save with the state of what it saves, and gone once closed.
ModalDialog {
    id: dialog

    required property SaveFileState saveState

    objectName: "saveFileDialog"
    title: saveState.title
    width: Math.min(parent.width - 2 * Theme.pageMargin, Theme.fileDialogWidth)
    height: Math.min(parent.height - 2 * Theme.pageMargin, Theme.fileDialogHeight)

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.gapS

        FolderPane {
            Layout.fillWidth: true
            Layout.fillHeight: true
            browser: dialog.saveState
        }

        LineField {
            id: nameField
            objectName: "nameField"
            Layout.fillWidth: true
            hint: dialog.saveState.nameLabel
            value: dialog.saveState.name
            onUserEdited: text => dialog.saveState.name = text
            onAccepted: dialog.saveState.save()
        }
        Text {
            objectName: "nameProblem"
            Layout.fillWidth: true
            visible: text.length > 0
            text: dialog.saveState.nameNote
            color: Theme.error
            font.pixelSize: Theme.fontLabel
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: text.length === 0
        }
    }

    footer: DialogButtons {
        plainText: dialog.saveState.cancelText
        filledText: dialog.saveState.saveText
        filledEnabled: dialog.saveState.canSave
        onPlainClicked: dialog.close()
        onFilledClicked: dialog.saveState.save()
    }

    // The name is what the user most often changes: the keyboard starts there, with the name
    // before its suffix selected, so typing replaces it and keeps ".pdf".
    onOpened: {
        nameField.forceActiveFocus();
        nameField.select(0, saveState.nameStemLength);
    }
    // Made for one save: whichever way it closes, an unanswered save is cancelled, and it goes.
    onClosed: {
        saveState.cancel();
        destroy();
    }

    Connections {
        target: dialog.saveState
        function onFinishedChanged() {
            if (dialog.saveState.finished)
                dialog.close();
        }
        function onAskingChanged() {
            if (dialog.saveState.asking)
                question.open();
            else
                question.close();
        }
    }

    // Whether to replace a file that stands under the name. Its safe answer has the focus.
    ModalDialog {
        id: question
        objectName: "replaceDialog"
        width: Math.min(parent.width - 2 * Theme.gapXxl, Theme.questionDialogWidth)
        title: dialog.saveState.replaceTitle
        contentItem: Text {
            objectName: "dialogBody"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: dialog.saveState.question
            color: Theme.textOnSurface
            font.pixelSize: Theme.fontBody
            lineHeight: Theme.lineSnug
            wrapMode: Text.Wrap
        }
        footer: DialogButtons {
            id: answers
            plainText: dialog.saveState.cancelText
            filledText: dialog.saveState.replaceText
            onPlainClicked: dialog.saveState.answerReplace(false)
            onFilledClicked: dialog.saveState.answerReplace(true)
        }
        onOpened: answers.plainButton.forceActiveFocus()
        // Esc or a press outside is a no; back to the name.
        onClosed: {
            dialog.saveState.answerReplace(false);
            if (dialog.opened)
                nameField.forceActiveFocus();
        }
    }
}
