import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import Tavlo.Core

// The message: a field of a fixed number of lines that scrolls beyond them, named by its hint,
// bound to the form's message and writing the user's changes back.
ScrollView {
    id: frame

    required property ContactUsScreenState form
    property string hint
    property int lines: 5
    readonly property alias input: area

    implicitHeight: area.topPadding + area.bottomPadding + lines * metrics.lineSpacing
    background: FieldFrame {
        focused: area.activeFocus
    }

    FontMetrics {
        id: metrics
        font: area.font
    }

    TextArea {
        id: area
        objectName: frame.objectName + "Input"
        // Bound to the state's property itself, so a text the state cuts short comes back
        // even when what it stores is unchanged.
        text: frame.form.message
        // A text area has no edit signal of its own: any change that is not the bound text
        // coming in is the user's.
        onTextChanged: {
            if (text !== frame.form.message)
                frame.form.message = text;
        }
        placeholderText: frame.hint
        placeholderTextColor: Theme.fadedText
        color: Theme.textOnSurface
        font.pixelSize: Theme.fontBodyLarge
        wrapMode: TextArea.Wrap
        leftPadding: Theme.gapL
        rightPadding: Theme.gapL
        topPadding: 14
        bottomPadding: 14
        selectByMouse: true
        background: null
        Accessible.name: frame.hint
    }
}
