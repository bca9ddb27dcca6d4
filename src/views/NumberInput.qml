import QtQuick
import Tavlo
import Tavlo.Core

// A number entry tied to a text controller: every user edit is regrouped into Persian
// digits and passed to the controller; text the program sets on the controller is shown as
// it is.
TextInput {
    id: input

    required property TextController controller
    // After a user's edit has been formatted and handed to the controller.
    signal userEdited(string text)

    font.family: Theme.fontFamily
    font.weight: Font.Bold
    color: Theme.textOnSurface
    selectionColor: Qt.alpha(Theme.primary, 0.4)
    selectedTextColor: Theme.textOnSurface
    selectByMouse: true
    activeFocusOnTab: true
    clip: true
    inputMethodHints: Qt.ImhFormattedNumbersOnly

    Component.onCompleted: text = controller.text
    onTextEdited: {
        const edit = NumberFormatter.formatEdit(text, cursorPosition);
        if (edit.text !== text)
            text = edit.text;
        cursorPosition = edit.cursor;
        controller.text = text;
        userEdited(text);
    }

    Connections {
        target: input.controller
        function onTextChanged() {
            if (input.text !== input.controller.text)
                input.text = input.controller.text;
        }
    }
}
