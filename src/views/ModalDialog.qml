import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import QtQuick.Templates as T

// A dialog in the app's look: centred over the whole window on a raised surface, the page sunk
// under black in both themes, its title as a heading at the top. Esc or a press outside closes
// it. Named by its title for screen readers, who read its title, its body, then its answers.
// Closed, it gives the keyboard back to where it was.
Dialog {
    id: dialog

    // What had the keyboard as the dialog opened (for a keyboard user, the control that opened
    // it): it has it back once the dialog closes, so the next Tab goes on from there.
    property Item returnFocusTo: null

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Theme.gapXl
    T.Overlay.modal: Rectangle {
        color: Theme.scrim
    }
    // Named even before a screen reader asks (the item is what it sees).
    Component.onCompleted: background.parent.Accessible.name = title
    onAboutToShow: {
        returnFocusTo = (parent as Item)?.Window.activeFocusItem ?? null;
        // Screen readers (and Tab) walk the popup's children in the order they were added,
        // where the answers come before the body: put back, they come last.
        const popupItem = footer?.parent ?? null;
        if (popupItem) {
            footer.parent = null;
            footer.parent = popupItem;
        }
    }
    onClosed: returnFocusTo?.forceActiveFocus(Qt.TabFocusReason)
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
}
