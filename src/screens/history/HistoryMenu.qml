import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import Tavlo.Core

// The history as a whole, from one button where the top bar has no room for three: its CSV,
// a backup, a restore from one.
Menu {
    id: menu

    required property HistoryScreenState state
    // The button it opens from, below which it sits.
    required property Item button

    component Entry: MenuItem {
        id: entry
        property string iconName
        implicitHeight: Theme.chipHeight
        leftPadding: Theme.gapL
        rightPadding: Theme.gapL
        background: Rectangle {
            radius: Theme.radiusTip
            color: entry.highlighted || entry.down ? Theme.primaryTint : Theme.noFill
            FocusRing {
                shown: entry.visualFocus
                cornerRadius: parent.radius
            }
        }
        contentItem: Row {
            spacing: Theme.gapS
            Icon {
                name: entry.iconName
                size: Theme.iconS
                color: Theme.primary
            }
            Text {
                text: entry.text
                color: Theme.textOnSurface
                font.pixelSize: Theme.fontBody
            }
        }
        Accessible.name: text
        // A menu entry's role has no Press of its own: the handler both offers and does it.
        Accessible.onPressAction: triggered()
    }

    // The button has the keyboard back once the menu closes, so the next Tab goes on from it.
    property Item returnFocusTo: null
    onAboutToShow: returnFocusTo = button.Window.activeFocusItem
    onClosed: returnFocusTo?.forceActiveFocus(Qt.TabFocusReason)

    objectName: "historyMenu"
    implicitWidth: Theme.menuWidth + Theme.gapXxxl
    padding: Theme.gapXsm
    background: RaisedSurface {
        radius: Theme.radiusChip
        offsetY: Theme.dropL
    }
    // Below the button, which stands at the bar's end edge, reaching in toward the bar's middle.
    parent: button
    y: button.height + Theme.gapXs
    x: button.LayoutMirroring.enabled ? 0 : button.width - width

    Entry {
        objectName: "csvEntry"
        text: menu.state.csvText
        iconName: "table_view"
        enabled: !menu.state.busy
        onTriggered: menu.state.requestCsv()
    }
    Entry {
        objectName: "backupEntry"
        text: menu.state.backupText
        iconName: "backup"
        enabled: !menu.state.busy
        onTriggered: menu.state.requestBackup()
    }
    Entry {
        objectName: "restoreEntry"
        text: menu.state.restoreText
        iconName: "settings_backup_restore"
        enabled: !menu.state.busy
        onTriggered: menu.state.requestRestore()
    }
}
