import QtQuick
import Tavlo
import QtQuick.Controls.Basic

// A text field of a fixed number of lines that scrolls beyond them, named by its hint. Like a
// one-line field it shows `value` as the owner gives it, reports each of the user's edits
// through `userEdited`, and after an edit shows what the owner kept.
ScrollView {
    id: frame

    property string hint
    property string value
    property int lines: 5
    readonly property alias input: area
    signal userEdited(string text)

    implicitHeight: area.topPadding + area.bottomPadding + lines * metrics.lineSpacing
    background: FieldFrame {
        focused: area.activeFocus
    }
    onValueChanged: {
        if (area.text !== value)
            area.text = value;
    }

    FontMetrics {
        id: metrics
        font: area.font
    }

    TextArea {
        id: area
        objectName: frame.objectName + "Input"
        Component.onCompleted: text = frame.value
        // A text area has no edit signal of its own: a change that is not the owner's value
        // coming in is the user's.
        onTextChanged: {
            if (text === frame.value)
                return;
            frame.userEdited(text);
            if (text !== frame.value)
                text = frame.value;
        }
        placeholderText: frame.hint
        placeholderTextColor: Theme.fadedText
        color: Theme.textOnSurface
        font.pixelSize: Theme.fontBodyLarge
        wrapMode: TextArea.Wrap
        leftPadding: Theme.gapL
        rightPadding: Theme.gapL
        topPadding: Theme.gapMl
        bottomPadding: Theme.gapMl
        selectByMouse: true
        background: null
        Accessible.name: frame.hint
    }
}
