import QtQuick
import Tavlo
import QtQuick.Layouts

// The head of a page the drawer opens: an icon in a circle, the page's title and a line under
// it, on a box tinted along its diagonal.
Item {
    id: header

    property string iconName
    property string title
    property string subtitle
    property int titleSize: Theme.fontHeadline

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 2 * Theme.gapXxl

    HeaderGradient {
        anchors.fill: parent
        radius: Theme.radiusDialog
    }
    Column {
        id: column
        anchors.centerIn: parent
        spacing: Theme.gapS
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Theme.heroCircle
            height: Theme.heroCircle
            radius: width / 2
            color: Theme.primaryHalo
            Icon {
                anchors.centerIn: parent
                name: header.iconName
                size: Theme.iconHero
                color: Theme.primary
            }
        }
        Text {
            Accessible.role: Accessible.Heading
            Accessible.name: text
            anchors.horizontalCenter: parent.horizontalCenter
            text: header.title
            color: Theme.textOnSurface
            font.pixelSize: header.titleSize
            font.weight: Font.Black
        }
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            anchors.horizontalCenter: parent.horizontalCenter
            // A long subtitle wraps inside the card rather than running past its sides.
            width: Math.min(implicitWidth, header.width - 2 * Theme.gapL)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: header.subtitle
            color: Theme.fadedText
            font.pixelSize: Theme.fontNote
        }
    }
}
