import QtQuick
import Tavlo

// The blurred copy of what lies behind a frame, clipped to the frame's rounded corners: a
// separable Gaussian blur in two passes, its shaders compiled with the app.
Item {
    id: frost

    // The frame this layer fills; its place over its blur source decides what is blurred.
    required property GlassContainer frame
    readonly property Item blurSource: frame.blurSource
    readonly property real blur: frame.blur
    // Changes whenever the frame moves over its source (for example the scroll position).
    readonly property real sourceOffset: frame.sourceOffset
    property real cornerRadius: Theme.radiusPanel

    anchors.fill: parent

    ShaderEffectSource {
        id: behind
        anchors.fill: parent
        visible: false
        sourceItem: frost.blurSource
        hideSource: false
        live: true
        sourceRect: {
            void frost.sourceOffset;
            if (!frost.blurSource)
                return Qt.rect(0, 0, 0, 0);
            void frost.frame.x;
            void frost.frame.y;
            const origin = frost.frame.mapToItem(frost.blurSource, 0, 0);
            return Qt.rect(origin.x, origin.y, frost.width, frost.height);
        }
    }
    ShaderEffect {
        id: across
        anchors.fill: parent
        property variant source: behind
        property vector2d step: Qt.vector2d(1 / Math.max(width, 1), 0)
        property real deviation: frost.blur
        property vector2d itemSize: Qt.vector2d(width, height)
        // The first pass is not clipped; the second clips to the frame's corners.
        property real cornerRadius: -1
        fragmentShader: "qrc:/shaders/gaussian_blur.frag.qsb"
    }
    ShaderEffectSource {
        id: acrossTexture
        anchors.fill: parent
        visible: false
        sourceItem: across
        hideSource: true
    }
    ShaderEffect {
        anchors.fill: parent
        visible: !!frost.blurSource
        // Drawn once into a texture of its own, redrawn only when the blur changes: run in
        // the window it was computed again at every frame, each keystroke anywhere on the
        // page included (about 45 ms a frame with a software renderer).
        layer.enabled: true
        property variant source: acrossTexture
        property vector2d step: Qt.vector2d(0, 1 / Math.max(height, 1))
        property real deviation: frost.blur
        property vector2d itemSize: Qt.vector2d(width, height)
        property real cornerRadius: frost.cornerRadius
        fragmentShader: "qrc:/shaders/gaussian_blur.frag.qsb"
    }
}
