import QtQuick
import Tavlo
import Tavlo.Core

// What a banner offers besides its message, side by side: outlined text buttons in the
// banner's ink, each opening its address through the URL opener (a saved file, its folder) or
// showing a screen of the app, or giving its reply to whoever showed the banner (an undo). Each
// is a Tab stop, named by its label; a focus scope, so the banner knows when the keyboard is on
// one of them.
FocusScope {
    id: bar

    // Each {text, url}, {text, screen} or {text, reply}, as BannerQueue::action, screenAction and
    // reply make them.
    property var actions: []
    signal replied(string reply)

    implicitWidth: buttons.implicitWidth
    implicitHeight: buttons.implicitHeight
    visible: actions.length > 0

    Row {
        id: buttons
        spacing: Theme.gapXs
        Repeater {
            model: bar.actions
            PlainButton {
                id: action
                required property var modelData
                objectName: "bannerAction"
                text: modelData.text
                implicitHeight: Theme.bannerActionHeight
                implicitWidth: label.implicitWidth + 2 * Theme.gapM
                // On a coloured fill the primary colour would not show.
                ringColor: Theme.onBanner
                onClicked: {
                    if (modelData.reply)
                        bar.replied(modelData.reply);
                    else if (modelData.screen !== undefined)
                        MainScaffoldKey.showScreen(modelData.screen);
                    else
                        UrlOpener.open(modelData.url);
                }

                Rectangle {
                    anchors.fill: parent
                    radius: Theme.radiusChip
                    color: Qt.alpha(Theme.onBanner, action.down ? Theme.pressOpacity : (action.hovered ? Theme.hoverOpacity : 0))
                    border.width: Theme.strokeThin
                    border.color: Qt.alpha(Theme.onBanner, Theme.actionEdgeOpacity)
                }
                Text {
                    id: label
                    anchors.centerIn: parent
                    text: action.text
                    color: Theme.onBanner
                    font.pixelSize: Theme.fontNote
                    font.weight: Font.Bold
                }
            }
        }
    }
}
