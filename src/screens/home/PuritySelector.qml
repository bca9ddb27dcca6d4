import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// A purity chip or a purity typed in; a purity the app set itself asks before it changes.
ColumnLayout {
    id: selector

    required property HomeScreenState state

    Layout.fillWidth: true
    spacing: Theme.gapSm

    component PurityChip: Chip {
        id: chip
        required property var choice
        readonly property double purity: choice.purity
        objectName: "chip" + choice.purity
        text: choice.label
        // The purity in force is this chip's.
        readonly property bool chosen: chip.selected
    }

    RowLayout {
        spacing: Theme.gapXsm
        Icon {
            name: "auto_awesome"
            size: Theme.iconXs
            color: Theme.primary
        }
        Text {
            text: selector.state.purityHeading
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
            selected: selector.state.purity === purity
            restingNote: selector.state.restingChipNote
            onClicked: selector.state.updatePurity(purity)
        }
        PurityChip {
            choice: selector.state.purityChoices[1]
            selected: selector.state.purity === purity
            restingNote: selector.state.restingChipNote
            onClicked: selector.state.updatePurity(purity)
        }
        Rectangle {
            readonly property bool custom: selector.state.isCustomPurity
            Layout.fillWidth: true
            implicitHeight: Theme.chipHeight
            radius: Theme.radiusChip
            color: Theme.primaryWash
            border.color: custom ? Theme.primary : Theme.primaryBorder
            border.width: custom ? Theme.strokeMedium : Theme.strokeThin
            FocusRing {
                shown: customField.activeFocus
                cornerRadius: parent.radius
            }

            NumberInput {
                id: customField
                objectName: "customPurityField"
                value: selector.state.purityText
                anchors.fill: parent
                leftPadding: Theme.gapSm
                rightPadding: Theme.gapSm
                horizontalAlignment: TextInput.AlignHCenter
                verticalAlignment: TextInput.AlignVCenter
                font.pixelSize: Theme.fontBodyLarge
                // Resting with the chips, it says so as they do: Qt 6.4 hands screen readers no
                // disabled state for Qt Quick items, but a read-only one.
                readOnly: !selector.enabled
                Accessible.name: selector.state.customPurityLabel
                Accessible.description: readOnly ? selector.state.restingChipNote : ""
                Accessible.readOnly: readOnly

                Text {
                    anchors.fill: parent
                    anchors.leftMargin: customField.leftPadding
                    anchors.rightMargin: customField.rightPadding
                    visible: customField.text.length === 0 && !customField.activeFocus
                    text: selector.state.customPurityLabel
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
