import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// A purity chip or a purity typed in; a purity the app set itself asks before it changes.
ColumnLayout {
    id: selector

    required property HomeScreenState state

    Layout.fillWidth: true
    spacing: 10

    component PurityChip: PlainButton {
        id: chip
        required property var choice
        readonly property double purity: choice.purity
        objectName: "chip" + choice.purity
        text: choice.label
        property bool chosen: false
        implicitHeight: 44
        // As wide as its bold label, so choosing it does not move its neighbours.
        implicitWidth: boldLabel.advanceWidth + 24
        Accessible.checkable: true
        Accessible.checked: chosen
        // Qt 6.4 passes no disabled state for Qt Quick items to screen readers, so a resting
        // chip says so in its description.
        Accessible.description: enabled ? "" : "غیرفعال"
        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusChip
            color: chip.chosen ? Theme.primary : (chip.down ? Theme.primaryTint : Theme.primaryWash)
            border.color: chip.chosen ? Theme.primary : Theme.primaryBorder
            Behavior on color { ColorAnimation { duration: Theme.blend } }
        }
        Text {
            id: chipText
            anchors.centerIn: parent
            text: chip.text
            color: chip.chosen ? Theme.textOnPrimary : Theme.fadedText
            font.pixelSize: Theme.fontNote
            font.weight: chip.chosen ? Font.Bold : Font.Normal
        }
        TextMetrics {
            id: boldLabel
            text: chip.text
            font.family: chipText.font.family
            font.pixelSize: chipText.font.pixelSize
            font.weight: Font.Bold
        }
    }

    RowLayout {
        spacing: 6
        Icon {
            name: "auto_awesome"
            size: 18
            color: Theme.primary
        }
        Text {
            text: "عیار (خلوص طلا)"
            color: Theme.textOnSurface
            font.pixelSize: Theme.fontBody
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    RowLayout {
        spacing: Theme.gapS
        // The two chips the state offers (each {purity, label}). Named one by one rather than
        // made by a Repeater: a delegate may not reach this selector's state in qmllint 6.4.
        PurityChip {
            choice: selector.state.purityChoices[0]
            chosen: selector.state.purity === purity
            onClicked: selector.state.updatePurity(purity)
        }
        PurityChip {
            choice: selector.state.purityChoices[1]
            chosen: selector.state.purity === purity
            onClicked: selector.state.updatePurity(purity)
        }
        Rectangle {
            readonly property bool custom: selector.state.isCustomPurity
            Layout.fillWidth: true
            implicitHeight: 44
            radius: Theme.radiusChip
            color: Theme.primaryWash
            border.color: custom ? Theme.primary : Theme.primaryBorder
            border.width: custom ? 1.5 : 1
            FocusRing {
                shown: customField.activeFocus
                cornerRadius: parent.radius
            }

            NumberInput {
                id: customField
                objectName: "customPurityField"
                value: selector.state.purityText
                anchors.fill: parent
                leftPadding: 10
                rightPadding: 10
                horizontalAlignment: TextInput.AlignHCenter
                verticalAlignment: TextInput.AlignVCenter
                font.pixelSize: Theme.fontBodyLarge
                Accessible.name: "عیار دلخواه"

                Text {
                    anchors.fill: parent
                    anchors.leftMargin: customField.leftPadding
                    anchors.rightMargin: customField.rightPadding
                    visible: customField.text.length === 0 && !customField.activeFocus
                    text: "عیار دلخواه"
                    color: Theme.fadedText
                    font: customField.font
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }

                onUserEdited: text => selector.state.purityText = text
            }
        }
    }
}
