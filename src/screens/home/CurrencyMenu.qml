import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import QtQuick.Layouts

// The two display currencies, the current one checked.
Menu {
    id: unitMenu

    // The pill it opens from, below which it sits.
    required property CurrencySelector pill

    component UnitItem: MenuItem {
        id: unitItem
        required property var unit
        property bool current: false
        objectName: unit.key + "Item"
        text: unit.label
        implicitHeight: Theme.chipHeight
        // Checked is what screen readers get from a menu entry; the check mark is drawn below.
        checkable: true
        checked: current
        indicator: Item {
        }
        leftPadding: Theme.gapL
        rightPadding: Theme.gapL
        background: Rectangle {
            radius: Theme.radiusTip
            color: unitItem.highlighted || unitItem.down ? Theme.primaryTint : Theme.noFill
            FocusRing {
                shown: unitItem.visualFocus
                cornerRadius: parent.radius
            }
        }
        contentItem: RowLayout {
            spacing: Theme.gapS
            Text {
                Layout.fillWidth: true
                text: unitItem.text
                color: unitItem.current ? Theme.primary : Theme.textOnSurface
                font.pixelSize: Theme.fontBody
                font.weight: unitItem.current ? Font.Bold : Font.Normal
            }
            Icon {
                visible: unitItem.current
                name: "check"
                size: Theme.iconXs
                color: Theme.primary
            }
        }
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: current
        // A menu entry's role has no Press of its own: the handler both offers and does it.
        Accessible.onPressAction: triggered()
        // A tap toggles a checkable entry; the unit in force decides again.
        onTriggered: checked = Qt.binding(() => current)
    }

    // The pill has the keyboard back once the menu closes, however it closed, so the next Tab
    // goes on from there; unless something else had it as the menu opened.
    property Item returnFocusTo: null
    onAboutToShow: returnFocusTo = pill.Window.activeFocusItem
    onClosed: returnFocusTo?.forceActiveFocus(Qt.TabFocusReason)

    objectName: "unitMenu"
    implicitWidth: Theme.menuWidth
    // The same space on every side, and the entries' highlights inset by it.
    padding: Theme.gapXsm
    background: RaisedSurface {
        radius: Theme.radiusChip
        offsetY: Theme.dropL
    }
    // Below the pill, flush with its start edge (the right one in right to left).
    parent: pill
    y: pill.height + Theme.gapXs
    x: pill.LayoutMirroring.enabled ? pill.width - width : 0

    // The two units the state offers (each {toman, key, label}); named one by one, since a
    // delegate may not reach this menu in qmllint 6.4.
    UnitItem {
        unit: unitMenu.pill.currencies[0]
        current: unitMenu.pill.unitText === text
        onTriggered: unitMenu.pill.chosen(unit.toman)
    }
    UnitItem {
        unit: unitMenu.pill.currencies[1]
        current: unitMenu.pill.unitText === text
        onTriggered: unitMenu.pill.chosen(unit.toman)
    }
}
