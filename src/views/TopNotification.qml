import QtQuick
import Tavlo
import QtQuick.Layouts

// One banner: slides in from 100 px above over 400 ms with a slight overshoot, and goes
// by its close icon or after four seconds, whichever comes first.
Rectangle {
    id: banner

    property string message
    property bool isError: false
    property real restingY: 10
    property int lifetime: 4000

    function remove() {
        banner.destroy();
    }

    // Across a narrow window; centred at a readable width in a wide one.
    width: parent ? Math.min(parent.width - 32, Theme.readingMaxWidth) : 0
    x: parent ? (parent.width - width) / 2 : 0
    height: row.implicitHeight + 24
    radius: Theme.radiusButton
    color: isError ? Theme.errorRed : Theme.noticeGold

    // Slides in once on insertion; leaves without animation.
    NumberAnimation on y {
        from: banner.restingY - 100
        to: banner.restingY
        duration: Theme.entrance
        easing.type: Easing.OutBack
    }

    SoftShadow {
        // A soft shadow below, from a pre-blurred image, so it shows on every backend.
        z: -1
        anchors.fill: parent
        offsetY: 4
        strength: Theme.shadowRaised
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: Theme.gapS
        IconButton {
            objectName: "closeButton"
            Layout.alignment: Qt.AlignTop
            implicitWidth: 32
            implicitHeight: 32
            iconName: "close"
            iconColor: "black"
            tip: "بستن"
            onClicked: banner.remove()
        }
        Text {
            objectName: "messageLabel"
            Layout.fillWidth: true
            text: banner.message
            color: "black"
            font.pixelSize: Theme.fontBody
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignRight
            LayoutMirroring.enabled: false
            Accessible.name: text
        }
    }

    Timer {
        interval: banner.lifetime
        running: true
        onTriggered: banner.remove()
    }
}
