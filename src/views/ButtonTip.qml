import QtQuick
import QtQuick.Controls.Basic
import Tavlo

// The tooltip of a plain button: centred below it, a small raised surface in the theme's colours.
ToolTip {
    id: tip

    required property PlainButton button

    parent: button
    text: button.tip
    y: button.height + Theme.gapXs
    x: (button.width - width) / 2
    padding: Theme.gapS
    background: RaisedSurface {
        radius: Theme.radiusTip
        offsetY: Theme.dropS
    }
    contentItem: Text {
        text: tip.text
        color: Theme.textOnSurface
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontLabel
    }
}
