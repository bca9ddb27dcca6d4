import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import Tavlo.Core

// A field of a fixed number of lines that scrolls beyond them, bound both ways to its
// state's text and named by its hint.
ScrollView {
    id: frame

    required property TextController controller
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
        text: frame.controller.text
        onTextChanged: frame.controller.text = text
        placeholderText: frame.hint
        placeholderTextColor: Theme.fadedText
        color: Theme.textOnSurface
        font.pixelSize: 15
        wrapMode: TextArea.Wrap
        leftPadding: 16
        rightPadding: 16
        topPadding: 14
        bottomPadding: 14
        selectByMouse: true
        background: null
        Accessible.name: frame.hint
    }
}
