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

    // The hint, drawn here rather than as the field's placeholder: Qt hands a placeholder to
    // screen readers as the description as well, and the name would be read twice.
    Text {
        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height - field.topPadding - field.bottomPadding
        visible: field.length === 0 && field.preeditText.length === 0
        text: field.hint
        color: Theme.fadedText
        font: field.font
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.ignored: true
    }
}
