import QtQuick
import Tavlo
import Tavlo.Core

// A number entry showing `value`: every user edit is regrouped into Persian digits and
// reported through `userEdited`, after which it shows what the owner kept; a value the owner
// sets is shown as it is. The cursor is the entry's own business, drawn in the primary colour.
TextInput {
    id: input

    required property string value
    // After a user's edit has been formatted.
    signal userEdited(string text)

    font.family: Theme.fontFamily
    font.weight: Font.Bold
    color: Theme.textOnSurface
    selectionColor: Theme.primarySelection
    selectedTextColor: Theme.textOnSurface
    selectByMouse: true
    activeFocusOnTab: true
    clip: true
    inputMethodHints: Qt.ImhFormattedNumbersOnly
    // Made only while the entry shows a cursor; it blinks as the platform's cursor does.
    cursorDelegate: Rectangle {
        id: cursor
        readonly property TextInput entry: parent as TextInput
        readonly property bool shown: entry?.cursorVisible ?? false
        property bool blinkOn: true
        objectName: "cursor"
        width: Theme.cursorWidth
        color: Theme.primary
        visible: shown && blinkOn
        onXChanged: blinkOn = true
        Timer {
            interval: Theme.cursorBlink
            repeat: true
            running: cursor.shown
            onRunningChanged: cursor.blinkOn = true
            onTriggered: cursor.blinkOn = !cursor.blinkOn
        }
    }

    // Not a binding: the formatter writes the text on each edit, which would end one.
    Component.onCompleted: text = value
    onValueChanged: {
        if (text !== value)
            text = value;
    }
    onTextEdited: {
        const edit = NumberFormatter.formatEdit(text, cursorPosition);
        if (edit.text !== text)
            text = edit.text;
        cursorPosition = edit.cursor;
        userEdited(text);
        if (text !== value)
            text = value;
    }
}
