import QtQuick
import Tavlo
import QtQuick.Layouts

// A price basis: fetches the price on demand and sets the purity of new or used gold.
PlainButton {
    id: button

    property string iconName
    property bool busy: false
    property bool selected: false

    Layout.fillWidth: true
    Layout.preferredWidth: 1
    implicitHeight: 84
    enabled: !busy
    Accessible.checkable: true
    Accessible.checked: selected

    SoftShadow {
        // The soft shadow of a selected button, in its own colour.
        anchors.fill: parent
        glow: true
        offsetY: 4
        inset: 4
        opacity: button.selected ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.settle } }
    }
    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusPill
        color: button.selected ? Theme.primary : (button.down ? Theme.primaryTint : Theme.primaryWash)
        border.color: button.selected ? Theme.primary : Theme.primaryBorder
        border.width: 1
        Behavior on color { ColorAnimation { duration: Theme.settle } }
        Behavior on border.color { ColorAnimation { duration: Theme.settle } }
    }
    ColumnLayout {
        anchors.centerIn: parent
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
            // Made only while a fetch runs, so an idle screen has nothing turning.
            Loader {
                objectName: "spinner"
                anchors.centerIn: parent
                visible: button.busy
                active: button.busy
                sourceComponent: Spinner {
                    width: 24
                    height: 24
                }
                onLoaded: (item as Spinner).color = Qt.binding(() => button.selected ? "white" : Theme.primary)
            }
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: button.text
            color: button.selected ? Theme.textOnPrimary : Theme.fadedText
            font.pixelSize: Theme.fontNote
            font.weight: button.selected ? Font.Bold : Font.Normal
        }
    }
}
