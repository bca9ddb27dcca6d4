import QtQuick
import Tavlo

// The look every contact field shares: surface fill, rounded corners, a faint outline that
// turns to the primary colour while the field has the focus.
Rectangle {
    property bool focused: false

    radius: Theme.radiusChip
    color: Theme.surface
    border.width: focused ? 2 : 1
    border.color: focused ? Theme.primary : Theme.outline
}
