import QtQuick
import Tavlo

// One kept estimate in the history's list, always of one height. Wide, its number, date,
// customer, total and amount due stand in columns; narrow, the customer and the total over
// the number, the date and the amount due. An amount the shop pays the customer says so.
// Plain items only: a list over 100,000 estimates makes and reuses many of these.
Item {
    id: row

    required property int index
    required property string numberText
    required property string dateText
    required property string customer
    required property string totalText
    required property string dueText
    required property bool dueToCustomer
    property bool wideRows: false
    property string numberHeader
    property string totalHeader
    property string dueHeader
    property string dueToCustomerHeader
    property string noCustomerText
    readonly property string shownCustomer: customer.length > 0 ? customer : noCustomerText

    signal pressed

    implicitHeight: Theme.listRowHeight
    Accessible.role: Accessible.ListItem
    Accessible.name: shownCustomer
    Accessible.description: numberHeader + " " + numberText + "، " + dateText + "، " + totalHeader + " " + totalText + "، " + (dueToCustomer ? dueToCustomerHeader : dueHeader) + " " + dueText
    Accessible.onPressAction: row.pressed()

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.pressed()
    }

    Item {
        id: cells
        anchors.fill: parent
        anchors.leftMargin: Theme.gapM
        anchors.rightMargin: Theme.gapM

        readonly property real amountWidth: Theme.historyAmountColumn
        // Narrow: where the first of the two lines starts, the two centred in the row.
        readonly property real lineTop: (height - 2 * Theme.fontBodyLarge * Theme.lineSnug) / 2

        // A cell's x from the start side, mirrored for right-to-left.
        function startX(start: real, span: real): real {
            return LayoutMirroring.enabled ? width - start - span : start;
        }

        Text {
            objectName: "numberCell"
            visible: row.wideRows
            x: cells.startX(0, width)
            width: Theme.historyNumberColumn - Theme.gapS
            height: cells.height
            verticalAlignment: Text.AlignVCenter
            // At the start side, whatever a text's own direction (digits would go left).
            horizontalAlignment: Text.AlignLeft
            text: row.numberText
            color: Theme.fadedText
            font.pixelSize: Theme.fontBody
        }
        Text {
            objectName: "dateCell"
            visible: row.wideRows
            x: cells.startX(Theme.historyNumberColumn, width)
            width: Theme.historyDateColumn - Theme.gapS
            height: cells.height
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
            text: row.dateText
            color: Theme.fadedText
            font.pixelSize: Theme.fontBody
        }
        Text {
            objectName: "customerCell"
            readonly property real start: row.wideRows ? Theme.historyNumberColumn + Theme.historyDateColumn : 0
            x: cells.startX(start, width)
            y: row.wideRows ? 0 : cells.lineTop
            width: cells.width - start - (row.wideRows ? 2 : 1) * cells.amountWidth - Theme.gapS
            height: row.wideRows ? cells.height : Theme.fontBodyLarge * Theme.lineSnug
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
            text: row.shownCustomer
            elide: Text.ElideRight
            color: row.customer.length > 0 ? Theme.textOnSurface : Theme.fadedText
            font.pixelSize: Theme.fontBodyLarge
            font.weight: Font.Bold
        }
        // Narrow only: the number and the date under the customer.
        Text {
            objectName: "subtitleCell"
            visible: !row.wideRows
            x: cells.startX(0, width)
            y: cells.lineTop + Theme.fontBodyLarge * Theme.lineSnug
            width: cells.width - cells.amountWidth - Theme.gapS
            horizontalAlignment: Text.AlignLeft
            text: row.numberHeader + " " + row.numberText + "  ·  " + row.dateText
            elide: Text.ElideRight
            color: Theme.fadedText
            font.pixelSize: Theme.fontLabel
        }
        Text {
            objectName: "totalCell"
            x: cells.startX(cells.width - (row.wideRows ? 2 : 1) * cells.amountWidth, width)
            y: row.wideRows ? 0 : cells.lineTop
            width: cells.amountWidth
            height: row.wideRows ? cells.height : Theme.fontBodyLarge * Theme.lineSnug
            verticalAlignment: Text.AlignVCenter
            // Amounts line up at the end side.
            horizontalAlignment: Text.AlignRight
            text: row.totalText
            color: Theme.textOnSurface
            font.pixelSize: Theme.fontBody
        }
        Column {
            objectName: "dueCell"
            x: cells.startX(cells.width - cells.amountWidth, width)
            y: row.wideRows ? (cells.height - height) / 2 : cells.lineTop + Theme.fontBodyLarge * Theme.lineSnug
            width: cells.amountWidth
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: row.wideRows ? row.dueText : (row.dueToCustomer ? row.dueToCustomerHeader : row.dueHeader) + ": " + row.dueText
                elide: Text.ElideLeft
                color: row.dueToCustomer ? Theme.warning : (row.wideRows ? Theme.textOnSurface : Theme.fadedText)
                font.pixelSize: row.wideRows ? Theme.fontBody : Theme.fontLabel
                font.weight: row.wideRows ? Font.Bold : Font.Normal
            }
            Text {
                visible: row.wideRows && row.dueToCustomer
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: row.dueToCustomerHeader
                color: Theme.warning
                font.pixelSize: Theme.fontCaption
            }
        }
    }
}
