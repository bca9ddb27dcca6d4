import QtQuick
import Tavlo
import QtQuick.Layouts

// One line of the estimate as its page prints it: the heading and kind, the rows, the line's
// amount, and the actions on it. A Tab stop of its own (a list item for screen readers, named
// by its heading, its amount as description); Alt+Up and Alt+Down move it while the keyboard is
// on it or on one of its buttons.
FocusScope {
    id: card

    required property int index
    required property string heading
    required property string kind
    required property bool isOldGold
    required property var rows
    required property string totalLabel
    required property string totalValue
    required property string editTip
    required property string removeTip
    required property string moveUpTip
    required property string moveDownTip
    required property bool canMoveUp
    required property bool canMoveDown

    signal editRequested
    signal removeRequested
    signal moveRequested(int step)

    // Which of the line's controls has the keyboard ("" for the line itself), and giving it to
    // that control of this line: after a move the keyboard follows the line to its new place.
    function focusedPart(): string {
        for (let i = 0; i < buttons.children.length; ++i)
            if (buttons.children[i].activeFocus)
                return buttons.children[i].objectName;
        return "";
    }
    function focusPart(name: string) {
        for (let i = 0; i < buttons.children.length; ++i)
            if (buttons.children[i].objectName === name && buttons.children[i].enabled) {
                buttons.children[i].forceActiveFocus(Qt.TabFocusReason);
                return;
            }
        card.forceActiveFocus(Qt.TabFocusReason);
    }

    objectName: "lineCard"
    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 2 * Theme.gapL
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: heading
    Accessible.description: totalLabel + ": " + totalValue
    Accessible.focusable: true

    Keys.onPressed: event => {
        if (!(event.modifiers & Qt.AltModifier))
            return;
        if (event.key === Qt.Key_Up && card.canMoveUp) {
            event.accepted = true;
            card.moveRequested(-1);
        } else if (event.key === Qt.Key_Down && card.canMoveDown) {
            event.accepted = true;
            card.moveRequested(1);
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusCard
        color: Theme.surface
        border.color: card.isOldGold ? Theme.divider : Theme.outline
        border.width: Theme.strokeThin
    }
    // The line itself has the keyboard (its buttons draw their own rings).
    FocusRing {
        shown: card.activeFocus && card.focus && !buttons.activeFocus
        cornerRadius: Theme.radiusCard
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: Theme.gapL
        spacing: Theme.gapS

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.gapS
            Icon {
                name: card.isOldGold ? "recycling" : "diamond"
                size: Theme.iconS
                color: Theme.primary
            }
            Text {
                objectName: "lineHeading"
                Layout.fillWidth: true
                text: card.heading
                color: Theme.textOnSurface
                font.pixelSize: Theme.fontSubtitle
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
            Rectangle {
                implicitWidth: kindText.implicitWidth + 2 * Theme.gapS
                implicitHeight: kindText.implicitHeight + Theme.gapXs
                radius: height / 2
                color: card.isOldGold ? Theme.hoverWash : Theme.primaryTile
                Text {
                    id: kindText
                    anchors.centerIn: parent
                    text: card.kind
                    color: Theme.softText
                    font.pixelSize: Theme.fontLabel
                    Accessible.ignored: true
                }
            }
        }

        Repeater {
            model: card.rows
            // The label and the value share the width two to three, each wrapping in its part;
            // set by hand, since a wrapping text in a layout asks for its height at the wrong
            // width.
            delegate: Item {
                id: row
                required property var modelData
                Layout.fillWidth: true
                implicitHeight: Math.max(label.implicitHeight, value.implicitHeight)
                Text {
                    id: label
                    anchors.left: parent.left
                    width: (row.width - Theme.gapS) * 2 / 5
                    text: row.modelData.label
                    color: Theme.fadedText
                    font.pixelSize: Theme.fontNote
                    wrapMode: Text.Wrap
                    Accessible.ignored: true
                }
                Text {
                    id: value
                    objectName: "rowValue"
                    anchors.right: parent.right
                    width: (row.width - Theme.gapS) * 3 / 5
                    text: row.modelData.value
                    color: Theme.textOnSurface
                    font.pixelSize: Theme.fontNote
                    font.weight: Font.Bold
                    // At the end side, the left in Persian.
                    horizontalAlignment: Text.AlignRight
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: row.modelData.label
                    Accessible.description: text
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Theme.strokeThin
            color: Theme.hairline
        }
        RowLayout {
            Layout.fillWidth: true
            Text {
                text: card.totalLabel
                color: Theme.primary
                font.pixelSize: Theme.fontBodyLarge
                font.weight: Font.Bold
                Accessible.ignored: true
            }
            Text {
                objectName: "lineTotal"
                Layout.fillWidth: true
                text: card.totalValue
                color: Theme.primary
                font.pixelSize: Theme.fontFigure
                font.weight: Font.Black
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: card.totalLabel
                Accessible.description: text
            }
        }

        // The actions, named by their tooltips, which name the line.
        Row {
            id: buttons
            Layout.alignment: Qt.AlignLeft
            spacing: Theme.gapXs
            IconButton {
                objectName: "editButton"
                iconName: "edit"
                iconColor: Theme.primary
                tip: card.editTip
                onClicked: card.editRequested()
            }
            IconButton {
                objectName: "moveUpButton"
                iconName: "arrow_upward"
                iconColor: Theme.primary
                tip: card.moveUpTip
                enabled: card.canMoveUp
                opacity: enabled ? 1 : Theme.staleOpacity
                onClicked: card.moveRequested(-1)
            }
            IconButton {
                objectName: "moveDownButton"
                iconName: "arrow_downward"
                iconColor: Theme.primary
                tip: card.moveDownTip
                enabled: card.canMoveDown
                opacity: enabled ? 1 : Theme.staleOpacity
                onClicked: card.moveRequested(1)
            }
            IconButton {
                objectName: "removeButton"
                iconName: "delete_outline"
                iconColor: Theme.error
                tip: card.removeTip
                onClicked: card.removeRequested()
            }
        }
    }
}
