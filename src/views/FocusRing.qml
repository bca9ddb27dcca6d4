import QtQuick
import Tavlo

// Keyboard focus made visible: a ring in the primary colour just outside the control it fills.
// The owner says when it shows: a control's visualFocus (focus from the keyboard), or a plain
// item's activeFocus where a press does not take focus.
Rectangle {
    property bool shown: false
    // The control's own corner radius; the ring follows it at its gap.
    property real cornerRadius: Theme.radiusChip
    // The primary colour, or another ink where the primary colour would not show (on a banner).
    property color ringColor: Theme.focusRing

    objectName: "focusRing"
    z: 100
    anchors.fill: parent
    anchors.margins: -Theme.focusRingGap
    radius: cornerRadius + Theme.focusRingGap
    color: Theme.noFill
    border.color: ringColor
    border.width: Theme.focusRingWidth
    visible: shown
}
