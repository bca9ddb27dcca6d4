import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// The estimate for the customer at the counter: its lines, the totals and what is due, the
// customer, and the ways out to the customer. The estimate itself is the session's, kept for
// the whole run; this screen's state only shows and edits it, and goes with the screen.
Item {
    id: screen

    readonly property EstimateScreenState state: estimateState

    // Dialogs are named by file, so none is loaded before it is first asked for.
    function openDialog(file: string, properties: var) {
        const dialog = Qt.createComponent(file).createObject(screen, properties);
        // None while the screen is being torn down.
        dialog?.open();
    }

    // The keyboard follows a line to its new place, or, once it is gone, goes to the line now
    // there (or to the button that adds one).
    function focusLine(index: int, part: string) {
        const card = linesRepeater.itemAt(index) as EstimateLineCard;
        if (card)
            card.focusPart(part);
        else
            addButton.forceActiveFocus(Qt.TabFocusReason);
    }

    EstimateScreenState {
        id: estimateState
        session: EstimateSession
        onLineFormRequested: form => screen.openDialog("LineFormDialog.qml", {
                    "form": form
                })
        onNewEstimateQuestionRequested: screen.openDialog("NewEstimateDialog.qml", {
                "state": estimateState
            })
    }

    Shortcut {
        sequence: "Ctrl+S"
        onActivated: estimateState.output.keep()
    }
    Shortcut {
        sequence: "Ctrl+P"
        enabled: estimateState.output.printAvailable
        onActivated: estimateState.output.requestPrint()
    }
    Shortcut {
        sequence: "Ctrl+Shift+C"
        onActivated: estimateState.output.copy()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    PageScaffold {
        id: scaffold

        // From a desktop width on, the lines stand on the start side and the totals, the
        // customer and the outputs beside them.
        readonly property bool twoColumns: width >= Theme.twoColumnsFrom
        readonly property real columnWidth: twoColumns ? (sheetWidth - Theme.columnGap) / 2 : sheetWidth
        readonly property real startColumnX: LayoutMirroring.enabled ? sheetX + sheetWidth - columnWidth : sheetX
        readonly property real endColumnX: LayoutMirroring.enabled ? sheetX : sheetX + sheetWidth - columnWidth

        anchors.fill: parent
        page.objectName: "estimatePage"
        bottomInset: undoBar.room
        maxWidth: Theme.pageMaxWidth
        margin: Theme.pageMargin
        contentHeight: Math.max(linesColumn.y + linesColumn.height, sideColumn.y + sideColumn.height) + Theme.pageEndSpace

        leading: [
            CurrencySelector {
                objectName: "currencySelector"
                caption: estimateState.currencyCaption
                tip: estimateState.currencyTip
                unitText: estimateState.unitText
                currencies: estimateState.currencies
                onChosen: toman => estimateState.switchCurrency(toman)
            }
        ]
        title: [
            Text {
                text: estimateState.title
                color: Theme.textOnSurface
                font.pixelSize: Theme.fontTitle
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        ]

        ColumnLayout {
            id: linesColumn
            objectName: "linesColumn"
            x: scaffold.startColumnX
            y: Theme.gapS
            width: scaffold.columnWidth
            spacing: Theme.gapM

            SectionHeader {
                large: true
                title: estimateState.linesHeading
                subtitle: estimateState.statusText
                titleItem.objectName: "linesHeading"
            }
            // An estimate changed after it was kept is a new one.
            RowLayout {
                objectName: "changedNote"
                Layout.fillWidth: true
                visible: estimateState.changedNote.length > 0
                spacing: Theme.gapS
                Icon {
                    Layout.alignment: Qt.AlignTop
                    name: "info_outline"
                    size: Theme.iconS
                    color: Theme.warning
                }
                Text {
                    Layout.fillWidth: true
                    text: estimateState.changedNote
                    color: Theme.warning
                    font.pixelSize: Theme.fontNote
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: !parent.visible
                }
            }

            // Nothing yet: how lines get here.
            Rectangle {
                objectName: "emptyState"
                Layout.fillWidth: true
                visible: estimateState.isEmpty
                implicitHeight: emptyColumn.implicitHeight + 2 * Theme.gapXxl
                radius: Theme.radiusPanel
                color: Theme.noFill
                border.color: Theme.divider
                border.width: Theme.strokeThin
                ColumnLayout {
                    id: emptyColumn
                    anchors.fill: parent
                    anchors.margins: Theme.gapXxl
                    spacing: Theme.gapS
                    Icon {
                        Layout.alignment: Qt.AlignHCenter
                        name: "receipt_long"
                        size: Theme.iconHero
                        color: Theme.primary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: estimateState.emptyTitle
                        horizontalAlignment: Text.AlignHCenter
                        color: Theme.textOnSurface
                        font.pixelSize: Theme.fontSubtitle
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        Accessible.ignored: !estimateState.isEmpty
                    }
                    Text {
                        objectName: "emptyText"
                        Layout.fillWidth: true
                        text: estimateState.emptyText
                        horizontalAlignment: Text.AlignHCenter
                        color: Theme.fadedText
                        font.pixelSize: Theme.fontBody
                        lineHeight: Theme.lineSnug
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        Accessible.ignored: !estimateState.isEmpty
                    }
                }
            }

            Repeater {
                id: linesRepeater
                model: estimateState.lines
                delegate: EstimateLineCard {
                }
                // Each line's actions, wired here, as the linter of Qt 6.4 lets no delegate reach
                // the screen's state. A line's index follows it as lines move.
                onItemAdded: (at, item) => {
                    const card = item as EstimateLineCard;
                    card.editRequested.connect(() => estimateState.editLine(card.index));
                    card.removeRequested.connect(() => {
                            const hadFocus = card.activeFocus;
                            const index = card.index;
                            estimateState.removeLine(index);
                            if (hadFocus)
                                screen.focusLine(Math.min(index, linesRepeater.count - 1), "");
                        });
                    card.moveRequested.connect(step => {
                            const part = card.activeFocus ? card.focusedPart() : null;
                            const to = estimateState.moveLine(card.index, step);
                            if (to >= 0 && part !== null)
                                screen.focusLine(to, part);
                        });
                }
            }

            Flow {
                Layout.fillWidth: true
                spacing: Theme.gapS
                OutlineButton {
                    id: addButton
                    objectName: "addOldGoldButton"
                    strong: true
                    text: estimateState.addOldGoldText
                    iconName: "add_circle_outline"
                    implicitWidth: contentWidth + 2 * Theme.gapL
                    onClicked: estimateState.addOldGold()
                }
                OutlineButton {
                    objectName: "newEstimateButton"
                    text: estimateState.newEstimateText
                    tip: estimateState.newEstimateTip
                    iconName: "receipt_long"
                    implicitWidth: contentWidth + 2 * Theme.gapL
                    enabled: !estimateState.isEmpty || estimateState.customerName.length > 0 || estimateState.customerPhone.length > 0
                    onClicked: estimateState.requestNewEstimate()
                }
            }
        }

        ColumnLayout {
            id: sideColumn
            objectName: "sideColumn"
            x: scaffold.endColumnX
            y: scaffold.twoColumns ? Theme.gapS : linesColumn.y + linesColumn.height + Theme.gapXl
            width: scaffold.columnWidth
            spacing: Theme.gapM

            // The totals as printed, and what is due in figures and in words.
            Rectangle {
                objectName: "totalsPanel"
                Layout.fillWidth: true
                implicitHeight: totalsColumn.implicitHeight + 2 * Theme.gapXl
                radius: Theme.radiusPanel
                color: Theme.surface
                border.color: Theme.outline
                border.width: Theme.strokeThin
                ColumnLayout {
                    id: totalsColumn
                    anchors.fill: parent
                    anchors.margins: Theme.gapXl
                    spacing: Theme.gapSm
                    SectionHeader {
                        Layout.topMargin: 0
                        title: estimateState.totalsHeading
                    }
                    Text {
                        objectName: "totalsPlaceholder"
                        Layout.fillWidth: true
                        visible: estimateState.isEmpty
                        text: estimateState.totalsPlaceholder
                        color: Theme.fadedText
                        font.pixelSize: Theme.fontBody
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        Accessible.ignored: !visible
                    }
                    Repeater {
                        model: estimateState.totals
                        delegate: ColumnLayout {
                            id: totalRow
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: Theme.gapSm
                            RowLayout {
                                Layout.fillWidth: true
                                Text {
                                    text: totalRow.modelData.label
                                    color: Theme.fadedText
                                    font.pixelSize: Theme.fontBody
                                    Accessible.ignored: true
                                }
                                Text {
                                    objectName: "totalValue"
                                    Layout.fillWidth: true
                                    text: totalRow.modelData.value
                                    horizontalAlignment: Text.AlignRight
                                    color: Theme.textOnSurface
                                    font.pixelSize: Theme.fontBody
                                    font.weight: Font.Bold
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: totalRow.modelData.label
                                    Accessible.description: text
                                }
                            }
                            Rectangle {
                                Layout.fillWidth: true
                                implicitHeight: Theme.strokeThin
                                color: Theme.hairline
                            }
                        }
                    }
                    Text {
                        objectName: "dueLabel"
                        visible: !estimateState.isEmpty
                        Layout.topMargin: Theme.gapXsm
                        Layout.fillWidth: true
                        text: estimateState.dueLabel
                        color: estimateState.customerPays ? Theme.primary : Theme.warning
                        font.pixelSize: Theme.fontBodyLarge
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                        Accessible.ignored: true
                    }
                    Text {
                        objectName: "dueValue"
                        visible: !estimateState.isEmpty
                        Layout.fillWidth: true
                        text: estimateState.dueText
                        color: estimateState.customerPays ? Theme.primary : Theme.warning
                        font.pixelSize: Theme.fontTotal
                        font.weight: Font.Black
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: estimateState.dueLabel
                        Accessible.description: text
                        Accessible.ignored: !visible
                    }
                    Text {
                        objectName: "dueWords"
                        visible: !estimateState.isEmpty
                        Layout.fillWidth: true
                        text: estimateState.dueWords
                        color: Theme.softText
                        font.pixelSize: Theme.fontNote
                        lineHeight: Theme.lineSnug
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        Accessible.ignored: !visible
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: !estimateState.isEmpty
                        text: estimateState.notice
                        color: Theme.fadedText
                        font.pixelSize: Theme.fontLabel
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        Accessible.ignored: !visible
                    }
                }
            }

            ToggleRow {
                objectName: "mesghalSwitch"
                Layout.fillWidth: true
                text: estimateState.mesghalText
                checked: estimateState.showMesghal
                onToggled: on => estimateState.showMesghal = on
            }

            SectionHeader {
                title: estimateState.customerHeading
            }
            LineField {
                objectName: "customerNameField"
                Layout.fillWidth: true
                hint: estimateState.customerNameHint
                value: estimateState.customerName
                onUserEdited: text => estimateState.customerName = text
            }
            LineField {
                objectName: "customerPhoneField"
                Layout.fillWidth: true
                hint: estimateState.customerPhoneHint
                value: estimateState.customerPhone
                inputMethodHints: Qt.ImhDialableCharactersOnly
                onUserEdited: text => estimateState.customerPhone = text
            }

            EstimateOutputBar {
                Layout.topMargin: Theme.gapS
                output: estimateState.output
            }
        }
    }

    RemovedLineBar {
        id: undoBar
        anchors.fill: parent
        state: estimateState
    }
}
