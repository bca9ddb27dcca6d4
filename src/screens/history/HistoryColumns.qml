import QtQuick
import Tavlo

// The names of a wide list's columns, placed as HistoryRow places its cells.
Item {
    id: heads

    property string numberText
    property string dateText
    property string customerText
    property string totalText
    property string dueText

    function startX(start: real, span: real): real {
        return LayoutMirroring.enabled ? width - start - span : start;
    }

    component Head: Text {
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        color: Theme.fadedText
        font.pixelSize: Theme.fontLabel
        font.weight: Font.Bold
        elide: Text.ElideRight
        Accessible.role: Accessible.ColumnHeader
        Accessible.name: text
    }

    Head {
        height: heads.height
        x: heads.startX(0, width)
        width: Theme.historyNumberColumn
        text: heads.numberText
    }
    Head {
        height: heads.height
        x: heads.startX(Theme.historyNumberColumn, width)
        width: Theme.historyDateColumn
        text: heads.dateText
    }
    Head {
        height: heads.height
        x: heads.startX(Theme.historyNumberColumn + Theme.historyDateColumn, width)
        width: heads.width - Theme.historyNumberColumn - Theme.historyDateColumn - 2 * Theme.historyAmountColumn
        text: heads.customerText
    }
    // Over the amounts, at their end side.
    Head {
        height: heads.height
        x: heads.startX(heads.width - 2 * Theme.historyAmountColumn, width)
        width: Theme.historyAmountColumn
        horizontalAlignment: Text.AlignRight
        text: heads.totalText
    }
    Head {
        height: heads.height
        x: heads.startX(heads.width - Theme.historyAmountColumn, width)
        width: Theme.historyAmountColumn
        horizontalAlignment: Text.AlignRight
        text: heads.dueText
    }
}
