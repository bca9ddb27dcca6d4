import QtQuick
import Tavlo
import QtQuick.Controls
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

    component WageTypeButton: AbstractButton {
        id: button
        property bool selected: false
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 1
        background: Rectangle {
            radius: 12
            color: button.selected ? Theme.primary : "transparent"
            Behavior on color { ColorAnimation { duration: 200 } }
            Rectangle {
                z: -1
                visible: button.selected
                anchors.fill: parent
                anchors.topMargin: 3
                anchors.bottomMargin: -3
                radius: parent.radius
                color: Qt.alpha(Theme.primary, 0.25)
            }
        }
        contentItem: Label {
            text: button.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: button.selected ? Theme.textOnPrimary : Theme.fadedText
            font.pixelSize: 14
            font.weight: button.selected ? Font.Bold : Font.Normal
            Behavior on color { ColorAnimation { duration: 200 } }
        }
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: selected
        Accessible.onPressAction: clicked()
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
