import QtQuick
import Tavlo

// The background of what floats above the page (a dialog, a menu, a tooltip): a surface a
// shade lighter in the dark theme, with a faint rim and a soft shadow below.
Item {
    id: surface

    property real radius: Theme.radiusDialog
    property real offsetY: Theme.dropXl

    SoftShadow {
        anchors.fill: parent
        offsetY: surface.offsetY
        strength: Theme.shadowRaised
    }
    Rectangle {
        objectName: "raisedFill"
        anchors.fill: parent
        radius: surface.radius
        color: Theme.raisedSurface
        border.color: Theme.raisedEdge
        border.width: Theme.strokeThin
    }
}
