import QtQuick
import Tavlo
import QtQuick.Controls.Basic

// A one-line text field named by its hint. It shows `value` as the owner gives it and reports
// each of the user's edits through `userEdited`; after an edit it shows what the owner kept,
// so a text the owner cut short or cleaned comes back at once.
TextField {
    id: field

    property string hint
    property string value
    signal userEdited(string text)

    // Not a binding: the user's typing writes the text, which would end one.
    Component.onCompleted: text = value
    onValueChanged: {
        if (text !== value)
            text = value;
    }
    onTextEdited: {
        userEdited(text);
        if (text !== value)
            text = value;
    }

    placeholderText: hint
    placeholderTextColor: Theme.fadedText
    color: Theme.textOnSurface
    font.pixelSize: Theme.fontBodyLarge
    leftPadding: Theme.gapL
    rightPadding: Theme.gapL
    topPadding: Theme.gapMl
    bottomPadding: Theme.gapMl
    selectByMouse: true
    selectionColor: Theme.primarySelection
    selectedTextColor: Theme.textOnSurface
    background: FieldFrame {
        focused: field.activeFocus
    }
    Accessible.name: hint
}
