import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// Asks for a file to open, in the app's own look: the folders and the files of the kinds
// asked for; a file's row (pressed, or Enter on it) or the choose button picks it, Esc
// cancels. Made for one pick with the state that hears it, and gone once closed.
ModalDialog {
    id: dialog

    required property OpenFileState openState

    objectName: "openFileDialog"
    title: openState.title
    width: Math.min(parent.width - 2 * Theme.pageMargin, Theme.fileDialogWidth)
    height: Math.min(parent.height - 2 * Theme.pageMargin, Theme.fileDialogHeight)

    FolderPane {
        id: pane
        anchors.fill: parent
        browser: dialog.openState
    }

    footer: DialogButtons {
        plainText: dialog.openState.cancelText
        filledText: dialog.openState.chooseText
        filledEnabled: pane.currentIndex >= 0
        onPlainClicked: dialog.close()
        onFilledClicked: dialog.openState.openEntry(pane.currentIndex)
    }

    onOpened: pane.focusList()
    onClosed: {
        openState.cancel();
        destroy();
    }

    Connections {
        target: dialog.openState
        function onFinishedChanged() {
            if (dialog.openState.finished)
                dialog.close();
        }
    }
}
