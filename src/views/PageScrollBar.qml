import QtQuick
import Tavlo
import Tavlo.Core

// The vertical scroll bar of a page, of plain Qt Quick items so a page loads no control style
// for it: made after the first frame, it lies along the page's end edge while the page is
// longer than its view, shows where the view is and how much of the page it holds, widens
// under the pointer, and moves the page when its thumb is dragged or its track clicked.
Item {
    id: bar

    required property Flickable flickable
    readonly property real shownShare: flickable.visibleArea.heightRatio
    readonly property bool needed: flickable.contentHeight > flickable.height + 1
    readonly property bool engaged: mouse.containsMouse || mouse.pressed
    readonly property real travel: height - thumb.height
    readonly property real scrollRange: Math.max(0, flickable.contentHeight - flickable.height)

    // The page's place for a thumb at `y` along the track.
    function scrollTo(y: real) {
        const share = travel > 0 ? Math.max(0, Math.min(1, y / travel)) : 0;
        flickable.contentY = flickable.originY + share * scrollRange;
    }

    parent: flickable
    anchors.top: parent.top
    anchors.bottom: parent.bottom
    // The end side: the left, mirrored, in the right-to-left layout.
    anchors.right: parent.right
    width: Theme.scrollBarWidth
    visible: needed
    z: 2
    Accessible.role: Accessible.ScrollBar
    Accessible.name: AppInfo.scrollText

    Rectangle {
        id: thumb
        objectName: "scrollThumb"
        readonly property real position: bar.scrollRange > 0 ? (bar.flickable.contentY - bar.flickable.originY) / bar.scrollRange : 0
        anchors.right: parent.right
        anchors.rightMargin: Theme.gapXxs
        width: bar.engaged ? Theme.scrollThumbWide : Theme.scrollThumbNarrow
        height: Math.max(Theme.scrollThumbMin, bar.shownShare * bar.height)
        y: Math.max(0, Math.min(1, position)) * bar.travel
        radius: width / 2
        color: bar.engaged ? Theme.fadedText : Theme.mutedIcon
        opacity: bar.engaged || bar.flickable.moving ? 1 : Theme.scrollRestOpacity
        Behavior on width  {
            NumberAnimation {
                duration: Theme.blend
            }
        }
        Behavior on opacity  {
            NumberAnimation {
                duration: Theme.blend
            }
        }
    }

    MouseArea {
        id: mouse

        // Where the pointer took the thumb, for a drag that keeps that point under it.
        property real grabOffset: -1

        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        onPressed: mouseEvent => {
            if (mouseEvent.y >= thumb.y && mouseEvent.y <= thumb.y + thumb.height) {
                grabOffset = mouseEvent.y - thumb.y;
            } else {
                // A click on the track moves the view by a page towards it.
                grabOffset = -1;
                const page = bar.flickable.height * Theme.scrollPageShare;
                const target = bar.flickable.contentY + (mouseEvent.y < thumb.y ? -page : page);
                bar.flickable.contentY = Math.max(bar.flickable.originY, Math.min(bar.flickable.originY + bar.scrollRange, target));
            }
        }
        onPositionChanged: mouseEvent => {
            if (pressed && grabOffset >= 0)
                bar.scrollTo(mouseEvent.y - grabOffset);
        }
        onReleased: grabOffset = -1
    }
}
