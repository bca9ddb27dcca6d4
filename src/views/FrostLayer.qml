import QtQuick
import Tavlo
import Qt5Compat.GraphicalEffects

// The blurred copy of what lies behind a frame, clipped to the frame's rounded corners.
Item {
    id: layer

    // The frame this layer fills; its place over blurSource decides what is blurred.
    property Item frame
    property Item blurSource
    property real blur: 10
    // Changes whenever the frame moves over its source (for example the scroll position).
    property real sourceOffset: 0

    anchors.fill: parent

    ShaderEffectSource {
        id: behind
        anchors.fill: parent
        visible: false
        sourceItem: layer.blurSource
        hideSource: false
        live: true
        sourceRect: {
            void layer.sourceOffset;
            if (!layer.blurSource || !layer.frame)
                return Qt.rect(0, 0, 0, 0);
            void layer.frame.y;
            const origin = layer.frame.mapToItem(layer.blurSource, 0, 0);
            return Qt.rect(origin.x, origin.y, layer.width, layer.height);
        }
    }
    GaussianBlur {
        id: blurred
        anchors.fill: parent
        visible: false
        source: behind
        deviation: layer.blur
        radius: Math.ceil(layer.blur * 2)
        samples: radius * 2 + 1
        transparentBorder: false
    }
    OpacityMask {
        anchors.fill: parent
        source: blurred
        visible: !!layer.blurSource
        maskSource: Rectangle {
            width: layer.width
            height: layer.height
            radius: 20
            visible: false
        }
    }
}
