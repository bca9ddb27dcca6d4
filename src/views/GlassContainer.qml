import QtQuick
import Tavlo

// A translucent frosted frame: what lies behind it is blurred, then veiled in white.
Item {
    id: glass

    // The item drawn behind the frame, whose pixels are blurred.
    property Item blurSource
    // Changes whenever the frame moves over its source (for example the scroll position).
    property real sourceOffset: 0
    property real blur: Theme.glassBlur
    property color fill: Theme.glassFill
    property real horizontalPadding: Theme.gapL
    property real verticalPadding: Theme.gapXl
    default property alias content: holder.data

    implicitHeight: holder.childrenRect.height + 2 * verticalPadding

    // The blur's two offscreen passes add to the first frame's work; what lies behind the
    // frame right after start is plain enough that it shows the same without them, so the
    // blur joins once the first frame is on screen.
    LateLoader {
        anchors.fill: parent
        // Blurring nothing draws nothing: without a source there is no layer to make.
        active: glass.blurSource !== null
        lateSource: "FrostLayer.qml"
        lateProperties: ({
                "frame": glass
            })
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusPanel
        color: glass.fill
        border.color: Theme.glassEdge
        border.width: Theme.strokeThin
    }
    Item {
        id: holder
        anchors.fill: parent
        anchors.leftMargin: glass.horizontalPadding
        anchors.rightMargin: glass.horizontalPadding
        anchors.topMargin: glass.verticalPadding
        anchors.bottomMargin: glass.verticalPadding
    }
}
