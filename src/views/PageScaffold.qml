import QtQuick
import Tavlo

// A screen's frame: its top bar, the page that scrolls below it (with a scroll bar, and the item
// with keyboard focus kept in view), and the sheet its content lies on, never wider than
// `maxWidth` and centred. The screen lays its content out in the page.
Item {
    id: scaffold

    // What the page holds; it scrolls.
    default property alias content: page.flickableData
    readonly property alias page: page
    readonly property alias topBar: topBar
    property alias contentHeight: page.contentHeight
    // The top bar's slots, as ScreenTopBar has them.
    property alias leading: topBar.leading
    property alias title: topBar.title
    property alias trailing: topBar.trailing
    // The page scrolls under the bar (which turns opaque once it does) rather than starting
    // below it.
    property bool underBar: false
    // Height kept clear at the bottom, such as a message bar's.
    property real bottomInset: 0
    // Height of the view's bottom that something lies over (a bar held there): the item with
    // keyboard focus is kept above it.
    property real focusBottomInset: 0
    property real maxWidth: Theme.readingMaxWidth
    // The least space between the sheet and the window's sides.
    property real margin: Theme.gapXl
    readonly property real sheetWidth: Math.min(width - 2 * margin, maxWidth)
    readonly property real sheetX: (width - sheetWidth) / 2

    // The top bar lies in one of two layers over the page: keyboard and screen readers reach it
    // before the page, or after it when the page scrolls under it (the calculator, whose page
    // starts at the window's top).
    Item {
        id: layerBeforePage
        anchors.fill: parent
        z: 1
    }

    Flickable {
        id: page
        anchors.fill: parent
        anchors.topMargin: scaffold.underBar ? 0 : topBar.height
        anchors.bottomMargin: scaffold.bottomInset
        clip: !scaffold.underBar
        boundsBehavior: Flickable.StopAtBounds
    }

    FocusScroller {
        flickable: page
        topInset: scaffold.underBar ? topBar.height : 0
        bottomInset: scaffold.focusBottomInset
    }

    // Made after the first frame, which looks the same without it.
    LateLoader {
        lateSource: "PageScrollBar.qml"
        lateProperties: ({
                "flickable": page
            })
    }

    Item {
        id: layerAfterPage
        anchors.fill: parent
    }

    ScreenTopBar {
        id: topBar
        parent: scaffold.underBar ? layerAfterPage : layerBeforePage
        width: parent.width
        raised: page.contentY > 0
    }
}
