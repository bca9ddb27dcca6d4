import QtQuick
import Tavlo
import QtQuick.Layouts

// A setting that is on or off, as a label and a switch; the whole row is pressed. A check box
// for screen readers, named by its label.
PlainButton {
    id: toggle

    property bool checked: false
    signal toggled(bool on)

    // A check box's Toggle flips it, as its Press does.
    function accessibleToggleAction() {
        toggle.press();
    }

    implicitHeight: Theme.chipHeight
    implicitWidth: row.implicitWidth + 2 * Theme.gapS
    ringRadius: Theme.radiusChip
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checked
    onClicked: toggled(!checked)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: Theme.gapS
        anchors.rightMargin: Theme.gapS
        spacing: Theme.gapM
        Text {
            Layout.fillWidth: true
            text: toggle.text
            color: Theme.textOnSurface
            font.pixelSize: Theme.fontBody
            wrapMode: Text.Wrap
        }
        Rectangle {
            id: track
            implicitWidth: Theme.switchWidth
            implicitHeight: Theme.switchHeight
            radius: height / 2
            color: toggle.checked ? Theme.primary : Theme.divider
            Behavior on color  {
                ColorAnimation {
                    duration: Theme.blend
                }
            }
            Rectangle {
                width: parent.height - 2 * Theme.gapXxs
                height: width
                radius: width / 2
                y: Theme.gapXxs
                // On lies at the end side, as reading goes.
                x: toggle.checked !== toggle.LayoutMirroring.enabled ? parent.width - width - Theme.gapXxs : Theme.gapXxs
                color: toggle.checked ? Theme.textOnPrimary : Theme.surface
                border.color: Theme.divider
                border.width: Theme.strokeThin
                Behavior on x  {
                    NumberAnimation {
                        duration: Theme.blend
                    }
                }
            }
        }
    }
}
