import QtQuick
import Tavlo
import Tavlo.Core

// Draws the bars of a page's MessageBarQueue at its bottom edge: a full-width strip, or a
// detached card for the floating kind. Lies over the page without taking its input.
Item {
    id: host

    required property MessageBarQueue queue

    readonly property bool floating: queue.kind === MessageBarQueue.Floating
    readonly property int margin: floating ? 16 : 0
    // The height at the bottom that a bar takes while it shows, for a page to keep clear.
    readonly property real room: queue.showing ? bar.height + margin + Theme.gapS : 0

    SoftShadow {
        // The floating card's soft shadow, following it in and out.
        visible: host.floating && bar.visible
        x: bar.x
        y: bar.y
        width: bar.width
        height: bar.height
        opacity: bar.opacity
        offsetY: 3
        strength: Theme.shadowRaised
    }

    Rectangle {
        id: bar
        objectName: "messageBar"

        // The floating card keeps a readable width in a wide window, centred.
        width: host.floating ? Math.min(host.width - 2 * host.margin, Theme.readingMaxWidth) : host.width
        x: (host.width - width) / 2
        height: label.implicitHeight + 28
        // Slides in from below the bottom edge and back out.
        y: host.height - height - host.margin + (host.queue.showing ? 0 : height + host.margin)
        opacity: host.queue.showing ? 1 : 0
        visible: opacity > 0
        radius: host.floating ? 10 : 0
        color: host.queue.kind === MessageBarQueue.Error ? Theme.errorRed
             : host.queue.kind === MessageBarQueue.Success ? Theme.successGreen : Theme.primary

        Behavior on y {
            NumberAnimation { duration: Theme.slide; easing.type: Easing.OutCubic }
        }
        Behavior on opacity {
            NumberAnimation { duration: Theme.slide }
        }

        Text {
            id: label
            objectName: "messageBarText"
            // Right-aligned whatever the layout's mirroring.
            LayoutMirroring.enabled: false
            anchors.fill: parent
            anchors.leftMargin: Theme.gapL
            anchors.rightMargin: Theme.gapL
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            text: host.queue.text
            color: host.floating ? Theme.textOnPrimary : Theme.onAccent
            font.pixelSize: Theme.fontBody
            font.weight: host.floating ? Font.Bold : Font.Normal
        }

        Accessible.role: Accessible.AlertMessage
        Accessible.name: host.queue.text
    }
}
