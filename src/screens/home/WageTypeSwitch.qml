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
    radius: 16
    color: Qt.alpha(Theme.primary, 0.06)

    component WageTypeButton: PlainButton {
        id: button
        property bool selected: false
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 1
        Accessible.checkable: true
        Accessible.checked: selected
        Rectangle {
            visible: button.selected
            anchors.fill: parent
            anchors.topMargin: 3
            anchors.bottomMargin: -3
            radius: 12
            color: Qt.alpha(Theme.primary, 0.25)
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: button.selected ? Theme.primary : (button.down ? Qt.alpha(Theme.primary, 0.1) : "transparent")
            Behavior on color { ColorAnimation { duration: 200 } }
        }
        Text {
            anchors.centerIn: parent
            text: button.text
            color: button.selected ? Theme.textOnPrimary : Theme.fadedText
            font.pixelSize: 14
            font.weight: button.selected ? Font.Bold : Font.Normal
            Behavior on color { ColorAnimation { duration: 200 } }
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
