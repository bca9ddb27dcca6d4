import QtQuick
import Tavlo

// An indeterminate progress ring: a three-quarter arc that turns while it is shown. The arc
// is painted once per colour; turning it only rotates the painted image.
Canvas {
    id: spinner

    property color color: Theme.onAccent
    property real lineWidth: Theme.spinnerStroke

    implicitWidth: Theme.spinnerSize
    implicitHeight: Theme.spinnerSize
    onColorChanged: requestPaint()
    onPaint: {
        const context = getContext("2d");
        context.reset();
        context.strokeStyle = spinner.color;
        context.lineWidth = spinner.lineWidth;
        context.lineCap = "round";
        const radius = Math.min(width, height) / 2 - spinner.lineWidth;
        context.beginPath();
        context.arc(width / 2, height / 2, radius, 0, Math.PI * 1.5);
        context.stroke();
    }

    RotationAnimator on rotation  {
        from: 0
        to: 360
        duration: Theme.spin
        loops: Animation.Infinite
        running: spinner.visible
    }
}
