import QtQuick
import Tavlo
import QtQuick.Controls.Basic

// A one-line contact field, named by its hint. The screen binds its text to the state and
// writes the user's edits back.
TextField {
    id: field

    property string hint

    placeholderText: hint
    placeholderTextColor: Theme.fadedText
    color: Theme.textOnSurface
    font.pixelSize: Theme.fontBodyLarge
    leftPadding: Theme.gapL
    rightPadding: Theme.gapL
    topPadding: 14
    bottomPadding: 14
    selectByMouse: true
    background: FieldFrame {
        focused: field.activeFocus
    }
    Accessible.name: hint
}
