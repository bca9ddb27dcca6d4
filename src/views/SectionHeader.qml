import QtQuick
import Tavlo
import QtQuick.Layouts

// A heading with a small upright bar in the primary colour beside it: a part of a form, or, in
// its large form with a subtitle under it, a form itself.
RowLayout {
    id: header

    property string title
    property string subtitle
    property bool large: false
    readonly property alias titleItem: titleText

    Layout.fillWidth: true
    Layout.topMargin: Theme.gapS
    spacing: large ? Theme.gapM : Theme.gapS

    Rectangle {
        Layout.fillHeight: header.large
        implicitWidth: Theme.accentBarWidth
        implicitHeight: header.large ? 0 : Theme.accentBarHeight
        radius: Theme.radiusBar
        color: Theme.primary
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: Theme.gapXs
        Text {
            id: titleText
            objectName: "sectionTitle"
            Layout.fillWidth: true
            text: header.title
            color: Theme.textOnSurface
            font.pixelSize: header.large ? Theme.fontTitle : Theme.fontSubtitle
            font.weight: header.large ? Font.Black : Font.ExtraBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            visible: header.subtitle.length > 0
            text: header.subtitle
            color: Theme.fadedText
            font.pixelSize: Theme.fontNote
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !visible
        }
    }
}
