import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import Tavlo.Core

// A one-line contact field bound both ways to its state's text, named by its hint.
TextField {
    id: field

    required property TextController controller
    property string hint

    text: controller.text
    onTextChanged: controller.text = text
    placeholderText: hint
    placeholderTextColor: Theme.fadedText
    color: Theme.textOnSurface
    font.pixelSize: 15
    leftPadding: 16
    rightPadding: 16
    topPadding: 14
    bottomPadding: 14
    selectByMouse: true
    background: FieldFrame {
        focused: field.activeFocus
    }
    Accessible.name: hint
}
