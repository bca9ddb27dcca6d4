import QtQuick
import Tavlo

// A soft shadow under a raised shape, as large as the item it is laid in (anchor it to the
// shape, below it). Drawn from a pre-blurred nine-patch image, so it costs one small texture
// and no shader; the image is loaded only while the shadow shows.
Item {
    id: shadow

    // In the theme's primary colour (the glow of a chosen button) rather than black.
    property bool glow: false
    // How far the shadow falls below the shape.
    property real offsetY: Theme.dropS
    // Draws the blur this much inside the shape's edge, for a tighter shadow.
    property real inset: 0
    property real strength: glow ? Theme.glowStrength : Theme.shadowFaint

    // A glow is drawn from an image of the theme's own colour.
    readonly property string glowImage: Theme.dark ? "image://asset/shadow/glow_dark" : "image://asset/shadow/glow_light"
    // The images' blur margin; see scripts/make-shadow-assets.sh.
    readonly property int spread: 16

    BorderImage {
        objectName: "shadowImage"
        anchors.fill: parent
        anchors.leftMargin: shadow.inset - shadow.spread
        anchors.rightMargin: shadow.inset - shadow.spread
        anchors.topMargin: shadow.inset - shadow.spread + shadow.offsetY
        anchors.bottomMargin: shadow.inset - shadow.spread - shadow.offsetY
        opacity: shadow.strength
        visible: shadow.visible && shadow.opacity > 0
        source: !visible ? "" : (shadow.glow ? shadow.glowImage : "image://asset/shadow/soft_shadow")
        border.left: 32
        border.right: 32
        border.top: 32
        border.bottom: 32
    }
}
