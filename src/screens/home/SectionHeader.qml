import QtQuick
import Tavlo
import QtQuick.Layouts

// A small upright bar in the primary colour beside an extra-bold title.
RowLayout {
    id: header

    property string title

    Layout.fillWidth: true
    Layout.topMargin: 8
    spacing: 8
    Rectangle {
        implicitWidth: 4
        implicitHeight: 20
        radius: 2
        color: Theme.primary
    }
    Text {
        Layout.fillWidth: true
        text: header.title
        color: Theme.textOnSurface
        font.pixelSize: 16
        font.weight: Font.ExtraBold
    }
}
