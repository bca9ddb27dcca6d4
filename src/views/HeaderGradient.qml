import QtQuick
import QtQuick.Shapes
import Tavlo

// A rounded box filled with a gradient along its diagonal, from the top-left corner to the
// bottom-right one, whatever its aspect. Drawn multisampled so its corners stay smooth. Only the
// pages the drawer opens use it, so nothing of it is loaded at start.
Shape {
    id: box

    property real radius: Theme.radiusDialog
    property color startColor: Theme.primaryTint
    property color endColor: Theme.primaryWhisper
    readonly property real r: Math.min(radius, width / 2, height / 2)

    layer.enabled: true
    layer.samples: 4
    layer.smooth: true

    ShapePath {
        strokeColor: Theme.noFill
        strokeWidth: 0
        fillGradient: LinearGradient {
            x1: 0
            y1: 0
            x2: box.width
            y2: box.height
            GradientStop {
                position: 0
                color: box.startColor
            }
            GradientStop {
                position: 1
                color: box.endColor
            }
        }
        startX: box.r
        startY: 0
        PathLine {
            x: box.width - box.r
            y: 0
        }
        PathArc {
            x: box.width
            y: box.r
            radiusX: box.r
            radiusY: box.r
        }
        PathLine {
            x: box.width
            y: box.height - box.r
        }
        PathArc {
            x: box.width - box.r
            y: box.height
            radiusX: box.r
            radiusY: box.r
        }
        PathLine {
            x: box.r
            y: box.height
        }
        PathArc {
            x: 0
            y: box.height - box.r
            radiusX: box.r
            radiusY: box.r
        }
        PathLine {
            x: 0
            y: box.r
        }
        PathArc {
            x: box.r
            y: 0
            radiusX: box.r
            radiusY: box.r
        }
    }
}
