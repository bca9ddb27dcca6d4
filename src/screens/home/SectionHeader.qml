import QtQuick
import Tavlo
import QtQuick.Layouts

// A small upright bar in the primary colour beside an extra-bold title.
RowLayout {
    id: header

    property string title

    Layout.fillWidth: true
    Layout.topMargin: Theme.gapS
    spacing: Theme.gapS
    Rectangle {
        implicitWidth: 4
        implicitHeight: 20
        radius: Theme.radiusBar
        color: Theme.primary
    }
    Text {
        objectName: "sectionTitle"
        Layout.fillWidth: true
        text: header.title
        color: Theme.textOnSurface
        font.pixelSize: Theme.fontSubtitle
        font.weight: Font.ExtraBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
