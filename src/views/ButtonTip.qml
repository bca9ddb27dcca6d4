import QtQuick
import QtQuick.Controls.Basic
import Tavlo

// The tooltip of a plain button: centred below it, in the theme's colours.
ToolTip {
    id: tip

    required property PlainButton button

    parent: button
    text: button.tip
    y: button.height + 4
    x: (button.width - width) / 2
    padding: Theme.gapS
    background: Rectangle {
        radius: Theme.radiusTip
        color: Theme.tipBackground
    }
    contentItem: Text {
        text: tip.text
        color: Theme.surface
        font.pixelSize: Theme.fontLabel
    }
}
