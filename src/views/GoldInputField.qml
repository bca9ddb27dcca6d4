import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// The labelled number field showing `value`: every user edit is regrouped into Persian digits
// and reported through `userEdited`; a value the owner sets is shown as it is.
Rectangle {
    id: field

    property string value
    property string label
    property string unit
    property string iconName
    readonly property alias input: input

    signal accepted
    // A user's edit, after formatting; text the program sets does not count.
    signal userEdited(string text)

    Layout.fillWidth: true
    implicitHeight: Theme.fieldHeight
    radius: Theme.radiusCard
    color: Theme.primaryContainer
    border.color: Theme.outline
    border.width: Theme.strokeThin

    // The faint shadow the field stands on, and its ring while it takes the keyboard.
    SoftShadow {
        z: -1
        anchors.fill: parent
        inset: Theme.shadowInsetS
    }
    FocusRing {
        shown: input.activeFocus
        cornerRadius: field.radius
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.gapM
        anchors.rightMargin: Theme.gapM
        spacing: Theme.gapSm

        Rectangle {
            implicitWidth: Theme.iconTile
            implicitHeight: Theme.iconTile
            radius: Theme.radiusPill
            color: Theme.primaryTile
            Icon {
                anchors.centerIn: parent
                name: field.iconName
                size: Theme.iconS
                color: Theme.primary
            }
        }
        Text {
            text: field.label
            color: Theme.textOnSurface
            font.pixelSize: Theme.fontLabel
            font.weight: Font.Black
        }
        NumberInput {
            id: input
            objectName: "input"
            value: field.value
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Numbers run left to right and sit at the left inside the right-to-left screen.
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            horizontalAlignment: TextInput.AlignLeft
            verticalAlignment: TextInput.AlignVCenter
            leftPadding: Theme.gapXs
            rightPadding: Theme.gapXs
            topPadding: 0
            bottomPadding: 0
            font.pixelSize: Theme.fontFigure
            Accessible.name: field.label

            onAccepted: field.accepted()
            onUserEdited: text => field.userEdited(text)

            // The hint, pinned left like the number it stands for.
            Text {
                objectName: "hint"
                anchors.left: parent.left
                anchors.leftMargin: input.leftPadding
                anchors.verticalCenter: parent.verticalCenter
                visible: input.text.length === 0
                text: NumberFormatter.emptyText
                color: Theme.placeholderText
                font: input.font
            }
        }
        Text {
            objectName: "unit"
            text: field.unit
            // A unit's thin strokes never reach their full colour at this size, so it takes
            // the darker text role to read at 4.5:1 as drawn.
            color: Theme.softText
            font.pixelSize: Theme.fontLabel
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
