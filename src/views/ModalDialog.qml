import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import QtQuick.Templates as T

// A dialog in the app's look: centred over the whole window on a raised surface, the page sunk
// under black in both themes, its title as a heading at the top. Esc or a press outside closes
// it. Named by its title for screen readers.
Dialog {
    id: dialog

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
