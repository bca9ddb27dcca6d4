import QtQuick
import Tavlo
import Tavlo.Core

// Draws a page's message bars, one at a time, at its bottom edge: a full-width strip, green or
// red, or a detached card in the theme's primary colour for information. Lies over the page
// without taking its input.
Item {
    id: host

    required property BannerQueue queue

    readonly property bool floating: queue.kind === BannerQueue.Info
    readonly property int margin: floating ? Theme.pageMargin : 0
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
        offsetY: Theme.dropM
        strength: Theme.shadowRaised
    }

    Rectangle {
        id: bar
        objectName: "messageBar"

        // The floating card keeps a readable width in a wide window, centred.
        width: host.floating ? Math.min(host.width - 2 * host.margin, Theme.readingMaxWidth) : host.width
        x: (host.width - width) / 2
        height: label.implicitHeight + 2 * Theme.gapMl
        // Slides in from below the bottom edge and back out.
        y: host.height - height - host.margin + (host.queue.showing ? 0 : height + host.margin)
        opacity: host.queue.showing ? 1 : 0
        visible: opacity > 0
        radius: host.floating ? Theme.radiusBanner : 0
        color: host.queue.kind === BannerQueue.Error ? Theme.errorFill : (host.queue.kind === BannerQueue.Success ? Theme.successFill : Theme.primary)

        Behavior on y  {
            NumberAnimation {
                duration: Theme.slide
                easing.type: Easing.OutCubic
            }
        }
        Behavior on opacity  {
            NumberAnimation {
                duration: Theme.slide
            }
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
            color: host.floating ? Theme.textOnPrimary : Theme.onBanner
            font.pixelSize: Theme.fontBody
            font.weight: host.floating ? Font.Bold : Font.Normal
        }

        // An alert while it shows, read out as it comes; out of the tree while it does not,
        // so no empty alert is left behind.
        Accessible.role: Accessible.AlertMessage
        Accessible.name: host.queue.text
        Accessible.ignored: !host.queue.showing
    }
}
