import QtQuick
import QtQuick.Controls.Basic
import Tavlo.Core

// The vertical scroll bar of a page: made after the first frame, then handed to the page's
// flickable, which places it and keeps it in step.
ScrollBar {
    id: bar

    required property Flickable flickable

    Accessible.name: AppInfo.scrollText

    Component.onCompleted: {
        parent = flickable;
        flickable.ScrollBar.vertical = bar;
    }
}
