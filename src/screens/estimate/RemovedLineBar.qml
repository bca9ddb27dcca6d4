import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// Offers to put back the line just removed, for a while, at the page's bottom edge: the
// message, the undo button and a close button. An alert for screen readers while it shows.
Item {
    id: host

    required property EstimateScreenState state

    // The height at the bottom it takes while it shows, for the page to keep clear.
    readonly property real room: state.canUndo ? card.height + 2 * Theme.gapS : 0

    Rectangle {
        id: card
        objectName: "undoBar"
        width: Math.min(host.width - 2 * Theme.pageMargin, Theme.readingMaxWidth)
        x: (host.width - width) / 2
        height: row.implicitHeight + 2 * Theme.gapSm
        y: host.height - height - Theme.gapS + (host.state.canUndo ? 0 : height + Theme.gapL)
        opacity: host.state.canUndo ? 1 : 0
        visible: opacity > 0
        radius: Theme.radiusBanner
        color: Theme.raisedSurface
        border.color: Theme.outline
        border.width: Theme.strokeThin
        Accessible.role: Accessible.AlertMessage
        Accessible.name: host.state.undoMessage
        Accessible.ignored: !host.state.canUndo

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

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: Theme.gapM
            anchors.rightMargin: Theme.gapM
            spacing: Theme.gapS
            Icon {
                name: "delete_outline"
                size: Theme.iconS
                color: Theme.fadedText
            }
            Text {
                objectName: "undoMessage"
                Layout.fillWidth: true
                text: host.state.undoMessage
                color: Theme.textOnSurface
                font.pixelSize: Theme.fontBody
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
            OutlineButton {
                objectName: "undoButton"
                text: host.state.undoText
                iconName: "undo"
                enabled: host.state.canUndo
                Accessible.ignored: !host.state.canUndo
                onClicked: host.state.undoRemove()
            }
            IconButton {
                objectName: "undoCloseButton"
                implicitWidth: Theme.closeButtonSize
                implicitHeight: Theme.closeButtonSize
                iconName: "close"
                iconColor: Theme.fadedText
                tip: AppInfo.closeText
                enabled: host.state.canUndo
                Accessible.ignored: !host.state.canUndo
                onClicked: host.state.dismissUndo()
            }
        }
    }
}
