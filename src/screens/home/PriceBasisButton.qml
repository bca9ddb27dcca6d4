import QtQuick
import Tavlo
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.Material

// A price basis: fetches the price on demand and sets the purity of new or used gold.
AbstractButton {
    id: button

    property string iconName
    property bool busy: false
    property bool selected: false

    Layout.fillWidth: true
    Layout.preferredWidth: 1
    implicitHeight: 84
    enabled: !busy

    background: Rectangle {
        radius: 18
        color: button.selected ? Theme.primary : Qt.alpha(Theme.primary, 0.05)
        border.color: button.selected ? Theme.primary : Qt.alpha(Theme.primary, 0.2)
        border.width: 1
        Behavior on color { ColorAnimation { duration: 300 } }
        Behavior on border.color { ColorAnimation { duration: 300 } }
        Rectangle {
            // The soft shadow of a selected button, in its own colour.
            z: -1
            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: -4
            radius: parent.radius
            color: Qt.alpha(Theme.primary, 0.3)
            opacity: button.selected ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 300 } }
        }
    }
    contentItem: ColumnLayout {
        spacing: 6
        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 28
            implicitHeight: 28
            Icon {
                anchors.centerIn: parent
                visible: !button.busy
                name: button.iconName
                size: 26
                color: button.selected ? Theme.textOnPrimary : Theme.primary
            }
            BusyIndicator {
                objectName: "spinner"
                anchors.centerIn: parent
                width: 26
                height: 26
                padding: 0
                visible: running
                running: button.busy
                Material.accent: button.selected ? "white" : Theme.primary
            }
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: button.text
            color: button.selected ? Theme.textOnPrimary : Theme.fadedText
            font.pixelSize: 13
            font.weight: button.selected ? Font.Bold : Font.Normal
        }
    }
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: clicked()
}
