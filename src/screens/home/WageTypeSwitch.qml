import QtQuick
import Tavlo
import QtQuick.Layouts

// Percentage wage or a fixed amount per gram: two choices of equal width in a tinted strip.
Rectangle {
    id: strip

    property bool byAmount: false
    property string percentText
    property string amountText
    signal chosen(bool byAmount)

    Layout.fillWidth: true
    implicitHeight: Theme.stripHeight
    radius: Theme.radiusCard
    color: Theme.switchTrack

    component Segment: Chip {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 1
        outlined: false
        glow: true
        restingFill: Theme.noFill
        pressedFill: Theme.primaryTile
        fontSize: Theme.fontBody
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: Theme.gapInset
        spacing: Theme.gapInset
        Segment {
            objectName: "wagePercentButton"
            text: strip.percentText
            selected: !strip.byAmount
            onClicked: strip.chosen(false)
        }
        Segment {
            objectName: "wageAmountButton"
            text: strip.amountText
            selected: strip.byAmount
            onClicked: strip.chosen(true)
        }
    }
}
