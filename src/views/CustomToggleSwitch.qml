import QtQuick
import Tavlo

// A two-position toggle with an icon in each half. It never moves by itself: a tap reports
// a value, and the owner shows it by setting `value`.
Item {
    id: toggle

    property bool value: false
    property string firstIcon
    property string secondIcon
    property string firstName
    property string secondName
    property color activeThumbColor
    property color inactiveThumbColor
    property color firstIconColor
    property color secondIconColor

    signal changed(bool value)

    implicitWidth: Theme.toggleWidth
    implicitHeight: Theme.pillHeight
    // Halves follow the reading order: in a right-to-left layout the first is the right one.
    readonly property real firstHalfX: LayoutMirroring.enabled ? width / 2 : 0
    readonly property real secondHalfX: LayoutMirroring.enabled ? 0 : width / 2

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.hairline
    }

    Rectangle {
        id: thumb
        objectName: "thumb"
        width: toggle.width / 2
        height: toggle.height
        radius: height / 2
        // The thumb's ends are fixed: right for true, left for false, whatever the direction.
        x: toggle.value ? toggle.width / 2 : 0
        color: toggle.value ? toggle.activeThumbColor : toggle.inactiveThumbColor
        Behavior on x  {
            NumberAnimation {
                duration: Theme.blend
                easing.type: Easing.OutQuad
            }
        }
        Behavior on color  {
            ColorAnimation {
                duration: Theme.blend
                easing.type: Easing.Linear
            }
        }
        SoftShadow {
            z: -1
            anchors.fill: parent
            inset: Theme.shadowInset
            offsetY: Theme.dropXs
            strength: Theme.shadowRaised
        }
    }

    PlainButton {
        objectName: "firstHalf"
        x: toggle.firstHalfX
        width: toggle.width / 2
        height: toggle.height
        Icon {
            anchors.centerIn: parent
            name: toggle.firstIcon
            size: Theme.iconS
            color: toggle.value ? Theme.mutedIcon : toggle.firstIconColor
        }
        text: toggle.firstName
        onClicked: toggle.changed(false)
    }
    PlainButton {
        objectName: "secondHalf"
        x: toggle.secondHalfX
        width: toggle.width / 2
        height: toggle.height
        Icon {
            anchors.centerIn: parent
            name: toggle.secondIcon
            size: Theme.iconS
            color: toggle.value ? toggle.secondIconColor : Theme.mutedIcon
        }
        text: toggle.secondName
        onClicked: toggle.changed(true)
    }
}
