import QtQuick
import Tavlo
import Tavlo.Core

// Filled in by the work on this screen.
Item {
    PageScaffold {
        anchors.fill: parent
        contentHeight: 0
    }
}
