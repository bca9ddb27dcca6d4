import QtQuick
import Tavlo

// The frame of a text field: surface fill, rounded corners, a faint outline that turns to the
// primary colour, and thicker, while the field has the focus.
Rectangle {
    property bool focused: false

    radius: Theme.radiusChip
    color: Theme.surface
    border.width: focused ? Theme.strokeThick : Theme.strokeThin
    border.color: focused ? Theme.primary : Theme.outline
}
