import QtQuick
import Tavlo
import QtQuick.Layouts

// Percentage wage or a fixed amount per gram: two buttons of equal width in a tinted strip.
Rectangle {
    id: strip

    property bool byAmount: false
    signal chosen(bool byAmount)

    Layout.fillWidth: true
    implicitHeight: 52
    radius: Theme.radiusCard
    color: Theme.switchTrack

    component WageTypeButton: PlainButton {
        id: button
        property bool selected: false
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 1
        Accessible.checkable: true
        Accessible.checked: selected
        SoftShadow {
            // The soft shadow of the chosen button, in its own colour.
            anchors.fill: parent
            glow: true
            offsetY: 3
            inset: 4
            opacity: button.selected ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: Theme.blend } }
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusChip
            color: button.selected ? Theme.primary : (button.down ? Theme.primaryTile : "transparent")
            Behavior on color { ColorAnimation { duration: Theme.blend } }
        }
        Text {
            anchors.centerIn: parent
            text: button.text
            color: button.selected ? Theme.textOnPrimary : Theme.fadedText
            font.pixelSize: Theme.fontBody
            font.weight: button.selected ? Font.Bold : Font.Normal
            Behavior on color { ColorAnimation { duration: Theme.blend } }
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 5
        spacing: 5
        WageTypeButton {
            objectName: "wagePercentButton"
            text: "اجرت درصدی"
            selected: !strip.byAmount
            onClicked: strip.chosen(false)
        }
        WageTypeButton {
            objectName: "wageAmountButton"
            text: "اجرت مبلغی"
            selected: strip.byAmount
            onClicked: strip.chosen(true)
        }
    }
}
