import QtQuick
import Tavlo
import Tavlo.Core
import QtQuick.Layouts

// One top banner: slides in from above with a slight overshoot and rests near the window's top;
// its close icon asks for it to go. Gold for information, red for an error.
Rectangle {
    id: banner

    required property string text
    required property int kind
    required property int serial
    // What it offers besides its message ({text, url} or {text, reply} each): opening a saved
    // file, its folder, an undo.
    required property var actions
    property real restingY: Theme.bannerTop
    // The pointer rests on it or the keyboard is on one of its buttons: its time stands still.
    readonly property bool held: hover.hovered || closeButton.activeFocus || actionBar.activeFocus

    signal closeClicked
    signal replied(string reply)

    objectName: "topNotification"
    // Newer banners over older ones.
    z: serial
    // Across a narrow window; centred at a readable width in a wide one.
    width: parent ? Math.min(parent.width - 2 * Theme.pageMargin, Theme.readingMaxWidth) : 0
    x: parent ? (parent.width - width) / 2 : 0
    height: row.implicitHeight + 2 * Theme.gapM
    radius: Theme.radiusButton
    // An alert, read out as it comes in: its text is its name.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
    color: kind === BannerQueue.Error ? Theme.errorFill : (kind === BannerQueue.Success ? Theme.successFill : Theme.noticeGold)

    // Slides in once on insertion; leaves without animation.
    NumberAnimation on y  {
        from: banner.restingY - Theme.bannerDrop
        to: banner.restingY
        duration: Theme.entrance
        easing.type: Easing.OutBack
    }

    SoftShadow {
        // A soft shadow below, from a pre-blurred image, so it shows on every backend.
        z: -1
        anchors.fill: parent
        offsetY: Theme.dropL
        strength: Theme.shadowRaised
    }

    HoverHandler {
        id: hover
    }

    ColumnLayout {
        id: row
        anchors.fill: parent
        anchors.margins: Theme.gapM
        spacing: Theme.gapS
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.gapS
            IconButton {
                id: closeButton
                objectName: "closeButton"
                Layout.alignment: Qt.AlignTop
                implicitWidth: Theme.closeButtonSize
                implicitHeight: Theme.closeButtonSize
                iconName: "close"
                iconColor: Theme.onBanner
                tip: AppInfo.closeText
                onClicked: banner.closeClicked()
            }
            Text {
                objectName: "messageLabel"
                Layout.fillWidth: true
                text: banner.text
                color: Theme.onBanner
                font.pixelSize: Theme.fontBody
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignRight
                LayoutMirroring.enabled: false
                // The banner reads it as its name.
                Accessible.ignored: true
            }
        }
        BannerActions {
            id: actionBar
            // The start side: the right, as the window is mirrored.
            Layout.alignment: Qt.AlignLeft
            actions: banner.actions
            onReplied: reply => banner.replied(reply)
        }
    }
}
