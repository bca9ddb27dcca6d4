import QtQuick
import Tavlo
import Tavlo.Core

// One entry of the side navigation: the screen at `screenIndex` of the app's list, its icon
// over its name, the one shown marked by a pill behind the icon; a count beside the icon when
// the screen has one to show.
PlainButton {
    id: item

    required property int screenIndex
    readonly property var screen: AppInfo.screens[screenIndex]
    property bool selected: false
    property string badgeText
    property string badgeDescription

    objectName: "railItem" + screenIndex
    text: screen.title
    implicitWidth: Theme.railWidth
    implicitHeight: Math.max(Theme.railItemHeight, column.implicitHeight + 2 * Theme.gapS)
    ringRadius: Theme.radiusButton
    Accessible.role: Accessible.PageTab
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.description: badgeDescription
    // A tab has no Press of its own: the handler both offers and does it.
    Accessible.onPressAction: press()

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.gapXs
        spacing: Theme.gapXs

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Theme.railIndicatorWidth
            height: Theme.railIndicatorHeight
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: item.selected ? Theme.primaryTint : (item.hovered ? Theme.hoverWash : Theme.noFill)
            }
            Icon {
                anchors.centerIn: parent
                name: item.screen.icon
                color: item.selected ? Theme.primary : Theme.fadedText
            }
            Rectangle {
                objectName: "railBadge"
                visible: item.badgeText.length > 0
                anchors.top: parent.top
                // The far corner of the icon, in the reading direction.
                anchors.left: parent.left
                anchors.leftMargin: -Theme.gapXxs
                width: Math.max(height, badge.implicitWidth + 2 * Theme.gapXs)
                height: Theme.badgeHeight
                radius: height / 2
                color: Theme.primary
                Text {
                    id: badge
                    anchors.centerIn: parent
                    text: item.badgeText
                    color: Theme.textOnPrimary
                    font.pixelSize: Theme.fontLabel
                    font.weight: Font.Bold
                }
            }
        }
        Text {
            width: parent.width
            text: item.text
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: item.selected ? Theme.primary : Theme.textOnSurface
            font.pixelSize: Theme.fontLabel
            font.weight: item.selected ? Font.Bold : Font.Normal
        }
    }
}
