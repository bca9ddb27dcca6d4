import QtQuick
import Tavlo
import QtQuick.Layouts

// One choice among a few (a purity, a price basis, a wage type): filled with the primary colour
// while selected, tinted at rest, plain while disabled. Screen readers get it as a radio button,
// checked while selected, so the ones not chosen say so too.
PlainButton {
    id: chip

    property bool selected: false
    // Set, the icon stands above the label (a price basis); while `busy` a spinner takes its place.
    property string iconName
    property bool busy: false
    // A border at rest; a segment of a strip has none.
    property bool outlined: true
    // A soft glow in its own colour while selected, lying `glowDrop` below it.
    property bool glow: false
    property real glowDrop: Theme.dropM
    property color restingFill: Theme.primaryWash
    property color pressedFill: Theme.primaryTint
    property real radius: Theme.radiusChip
    property int fontSize: Theme.fontNote
    // How long taking or losing the choice blends.
    property int transition: Theme.blend
    // Told to screen readers while the chip is disabled, since Qt 6.4 passes them no disabled
    // state for Qt Quick items.
    property string restingNote
    // Made only while a fetch runs, so an idle screen has nothing turning.
    readonly property alias spinner: spinner

    // A radio button's Toggle chooses it, as its Press does.
    function accessibleToggleAction() {
        chip.press();
    }

    implicitHeight: Theme.chipHeight
    // As wide as its bold label, so choosing it does not move its neighbours.
    implicitWidth: boldLabel.advanceWidth + 2 * Theme.gapM
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.description: enabled ? "" : restingNote

    SoftShadow {
        anchors.fill: parent
        visible: chip.glow
        glow: true
        offsetY: chip.glowDrop
        inset: Theme.shadowInset
        opacity: chip.selected ? 1 : 0
        Behavior on opacity  {
            NumberAnimation {
                duration: chip.transition
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: chip.radius
        // Disabled, it loses its tint and keeps its label as readable as ever.
        color: chip.selected ? Theme.primary : (!chip.enabled ? Theme.noFill : (chip.down ? chip.pressedFill : chip.restingFill))
        border.color: chip.selected ? Theme.primary : (chip.enabled ? Theme.primaryBorder : Theme.divider)
        border.width: chip.outlined ? Theme.strokeThin : 0
        Behavior on color  {
            ColorAnimation {
                duration: chip.transition
            }
        }
        Behavior on border.color  {
            ColorAnimation {
                duration: chip.transition
            }
        }
    }
    ColumnLayout {
        anchors.centerIn: parent
        spacing: Theme.gapXsm
        Item {
            Layout.alignment: Qt.AlignHCenter
            visible: chip.iconName.length > 0
            implicitWidth: Theme.iconBox
            implicitHeight: Theme.iconBox
            Icon {
                anchors.centerIn: parent
                visible: !chip.busy
                name: chip.iconName
                size: Theme.iconL
                color: chip.selected ? Theme.textOnPrimary : Theme.primary
            }
            Loader {
                id: spinner
                anchors.centerIn: parent
                visible: chip.busy
                active: chip.busy
                sourceComponent: Spinner {
                    width: Theme.spinnerSize
                    height: Theme.spinnerSize
                }
                onLoaded: (item as Spinner).color = Qt.binding(() => chip.selected ? Theme.onAccent : Theme.primary)
            }
        }
        Text {
            id: label
            Layout.alignment: Qt.AlignHCenter
            text: chip.text
            color: chip.selected ? Theme.textOnPrimary : Theme.fadedText
            font.pixelSize: chip.fontSize
            font.weight: chip.selected ? Font.Bold : Font.Normal
            Behavior on color  {
                ColorAnimation {
                    duration: chip.transition
                }
            }
        }
    }
    TextMetrics {
        id: boldLabel
        text: chip.text
        font.family: label.font.family
        font.pixelSize: label.font.pixelSize
        font.weight: Font.Bold
    }
}
