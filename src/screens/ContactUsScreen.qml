import QtQuick
import Tavlo
import QtQuick.Controls

// Temporary: the place of this screen until it is built.
Item {
    id: screen

    property string note: ""

    ScreenTopBar {
        id: topBar
        width: parent.width
    }
    Label {
        anchors.centerIn: parent
        text: "ContactUsScreen"
        color: Theme.fadedText
    }
}
