import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavlo.Core

// One row of the navigation drawer: the screen at `screenIndex` of the app's list.
ItemDelegate {
    id: item

    required property int screenIndex
    readonly property var screen: AppInfo.screens[screenIndex]
    readonly property string iconName: screen.icon
    property bool selected: false
    // A count beside the name, such as the estimate's lines.
    property string badgeText
    property string badgeDescription

    objectName: "drawerItem" + screenIndex
    text: screen.title
    Layout.fillWidth: true
    Layout.leftMargin: Theme.gapM
    Layout.rightMargin: Theme.gapM
    implicitHeight: Theme.stripHeight
    highlighted: false
    // Rows take Tab focus, so the drawer can be walked from the keyboard.
    focusPolicy: Qt.StrongFocus
    background: Rectangle {
        radius: Theme.radiusButton
        color: item.selected ? Theme.primaryTint : (item.hovered ? Theme.hoverWash : Theme.noFill)
        FocusRing {
            shown: item.visualFocus
            cornerRadius: parent.radius
        }
    }
    contentItem: RowLayout {
        spacing: Theme.gapL
        Icon {
            name: item.iconName
            color: item.selected ? Theme.primary : Theme.fadedText
        }
        Text {
            Layout.fillWidth: true
            text: item.text
            font.pixelSize: Theme.fontBodyLarge
            font.weight: item.selected ? Font.Bold : Font.Normal
            color: item.selected ? Theme.primary : Theme.textOnSurface
            horizontalAlignment: Text.AlignLeft
        }
        Rectangle {
            objectName: "drawerBadge"
            visible: item.badgeText.length > 0
            implicitWidth: Math.max(implicitHeight, children[0].implicitWidth + 2 * Theme.gapS)
            implicitHeight: Theme.badgeHeight + Theme.gapXs
            radius: height / 2
            color: Theme.primary
            Text {
                anchors.centerIn: parent
                text: item.badgeText
                color: Theme.textOnPrimary
                font.pixelSize: Theme.fontLabel
                font.weight: Font.Bold
            }
        }
    }
    Accessible.name: text
    Accessible.description: badgeDescription
    // The screen shown is the selected row.
    Accessible.selectable: true
    Accessible.selected: selected
    // A list row has no Press of its own: the handler both offers and does it.
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
