import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavlo.Core

// The estimates kept on this machine: a list to search and filter by Jalali days, newest
// first and fetched a page at a time as it scrolls; the estimate chosen, read-only as it was
// printed (beside the list in a wide window, over it in a narrow one); and the history as a
// whole to a CSV, a backup, or back from one. Its state is made here and goes with the screen.
Item {
    id: screen

    readonly property HistoryScreenState state: historyState
    readonly property bool wide: scaffold.sheetWidth >= Theme.twoColumnsFrom
    // Too narrow for three buttons beside the title: one opens them as a menu.
    readonly property bool compactBar: scaffold.width < Theme.readingMaxWidth
    // Untyped, so this file does not load the menu's file.
    property var menu: null

    // Dialogs are named by file, so none is loaded before it is first asked for.
    function openDialog(file: string, properties: var) {
        const dialog = Qt.createComponent(file).createObject(screen, properties);
        // None while the screen is being torn down.
        dialog?.open();
        return dialog;
    }

    function openQuestion(title: string, body: string, filledText: string, answer: var) {
        const dialog = openDialog("HistoryQuestionDialog.qml", {
                "title": title,
                "body": body,
                "plainText": historyState.cancelText,
                "filledText": filledText
            });
        dialog?.answered.connect(answer);
    }

    function focusSearch() {
        searchField.forceActiveFocus(Qt.ShortcutFocusReason);
        searchField.selectAll();
    }

    function moveFocus() {
        if (historyState.hasOpened)
            (viewLoader.item as StoredEstimateView)?.focusView();
        else
            list.forceActiveFocus(Qt.OtherFocusReason);
    }

    // The estimate shown beside or over the list is the list's current one.
    function openCurrent() {
        if (list.currentIndex >= 0)
            historyState.open(list.currentIndex);
    }

    // A range of days at one press: {key, label}.
    component RangeChip: Chip {
        property var choice
        readonly property string key: choice.key
        objectName: "rangeChip_" + key
        text: choice.label
        implicitHeight: Theme.pillHeight
    }

    HistoryScreenState {
        id: historyState
        session: EstimateSession
        banners: TopBanners
        onScreenRequested: index => MainScaffoldKey.showScreen(index)
        onRowRequested: row => {
            list.currentIndex = row;
            list.positionViewAtIndex(row, ListView.Contain);
        }
        onSaveDialogRequested: save => screen.openDialog("../../views/SaveFileDialog.qml", {
                    "saveState": save
                })
        onOpenDialogRequested: open => screen.openDialog("../../views/OpenFileDialog.qml", {
                    "openState": open
                })
        onRepriceQuestionRequested: screen.openQuestion(historyState.repriceTitle, historyState.repriceQuestion, historyState.replaceText, yes => historyState.answerReprice(yes))
        onRestoreQuestionRequested: screen.openQuestion(historyState.restoreTitle, historyState.restoreQuestion, historyState.replaceText, yes => historyState.answerRestore(yes))
        onRefusalRequested: screen.openDialog("HistoryQuestionDialog.qml", {
                "title": historyState.refusalTitle,
                "body": historyState.refusal,
                "filledText": historyState.okText,
                "error": true
            })
        onOpenedChanged: {
            if (historyState.hasOpened && !viewLoader.item)
                viewLoader.setSource("StoredEstimateView.qml", {
                        "state": historyState
                    });
            // Narrow, the estimate lies over the list: the keyboard goes with it, and back,
            // once the one shown is laid out.
            if (!screen.wide)
                focusLater.restart();
        }
    }

    Timer {
        id: focusLater
        interval: 0
        onTriggered: screen.moveFocus()
    }

    Shortcut {
        sequence: "Ctrl+F"
        onActivated: screen.focusSearch()
    }
    Shortcut {
        sequence: "Esc"
        enabled: historyState.hasOpened
        onActivated: {
            historyState.closeOpened();
            list.forceActiveFocus(Qt.OtherFocusReason);
        }
    }
    Shortcut {
        sequence: "Ctrl+Z"
        onActivated: historyState.undoRemove()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    PageScaffold {
        id: scaffold

        anchors.fill: parent
        page.objectName: "historyPage"
        // The list scrolls, not the page.
        page.interactive: false
        contentHeight: page.height
        maxWidth: Theme.pageMaxWidth
        margin: Theme.pageMargin

        title: [
            Text {
                text: historyState.title
                color: Theme.textOnSurface
                font.pixelSize: Theme.fontTitle
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        ]
        trailing: [
            IconButton {
                id: moreButton
                objectName: "moreButton"
                visible: screen.compactBar
                iconName: "more_vert"
                tip: historyState.moreText
                onClicked: {
                    if (!screen.menu)
                        screen.menu = Qt.createComponent("HistoryMenu.qml").createObject(screen, {
                                "state": historyState,
                                "button": moreButton
                            });
                    screen.menu?.open();
                }
            },
            IconButton {
                objectName: "csvButton"
                visible: !screen.compactBar
                iconName: "table_view"
                tip: historyState.csvText
                enabled: !historyState.busy
                opacity: enabled ? 1 : Theme.staleOpacity
                onClicked: historyState.requestCsv()
            },
            IconButton {
                objectName: "backupButton"
                visible: !screen.compactBar
                iconName: "backup"
                tip: historyState.backupText
                enabled: !historyState.busy
                opacity: enabled ? 1 : Theme.staleOpacity
                onClicked: historyState.requestBackup()
            },
            IconButton {
                objectName: "restoreButton"
                visible: !screen.compactBar
                iconName: "settings_backup_restore"
                tip: historyState.restoreText
                enabled: !historyState.busy
                opacity: enabled ? 1 : Theme.staleOpacity
                onClicked: historyState.requestRestore()
            }
        ]

        Item {
            id: body
            x: scaffold.sheetX
            y: Theme.gapS
            width: scaffold.sheetWidth
            height: scaffold.page.height - Theme.gapS

            // The list and its filters; narrow, hidden while an estimate is open over it.
            ColumnLayout {
                id: listPane
                objectName: "listPane"
                readonly property real paneWidth: screen.wide && historyState.hasOpened ? (body.width - Theme.columnGap) / 2 : body.width
                x: LayoutMirroring.enabled ? body.width - paneWidth : 0
                width: paneWidth
                height: body.height
                visible: screen.wide || !historyState.hasOpened
                spacing: Theme.gapS

                GridLayout {
                    Layout.fillWidth: true
                    columns: listPane.width >= Theme.twoColumnsFrom ? 3 : 2
                    columnSpacing: Theme.gapS
                    rowSpacing: Theme.gapS

                    LineField {
                        id: searchField
                        objectName: "searchField"
                        Layout.fillWidth: true
                        Layout.columnSpan: listPane.width >= Theme.twoColumnsFrom ? 1 : 2
                        Layout.preferredWidth: 2
                        hint: historyState.searchHint
                        value: historyState.searchText
                        onUserEdited: text => historyState.searchText = text
                        // Down goes on to the list, as Enter does.
                        Keys.onDownPressed: list.forceActiveFocus(Qt.TabFocusReason)
                        onAccepted: list.forceActiveFocus(Qt.TabFocusReason)
                    }
                    LineField {
                        objectName: "fromField"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        hint: historyState.fromHint
                        value: historyState.fromDate
                        onUserEdited: text => historyState.fromDate = text
                        inputMethodHints: Qt.ImhPreferNumbers
                    }
                    LineField {
                        objectName: "toField"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        hint: historyState.toHint
                        value: historyState.toDate
                        onUserEdited: text => historyState.toDate = text
                        inputMethodHints: Qt.ImhPreferNumbers
                    }
                }
                Text {
                    objectName: "dateProblem"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: historyState.fromDateProblem.length > 0 ? historyState.fromDateProblem : historyState.toDateProblem
                    color: Theme.error
                    font.pixelSize: Theme.fontLabel
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: text.length === 0
                }
                // Not made by a Repeater: a delegate may not reach the screen's state in qmllint 6.4.
                Flow {
                    objectName: "rangeChoices"
                    Layout.fillWidth: true
                    spacing: Theme.gapXs
                    RangeChip {
                        choice: historyState.rangeChoices[0]
                        selected: historyState.rangeChoice === key
                        onClicked: historyState.chooseRange(key)
                    }
                    RangeChip {
                        choice: historyState.rangeChoices[1]
                        selected: historyState.rangeChoice === key
                        onClicked: historyState.chooseRange(key)
                    }
                    RangeChip {
                        choice: historyState.rangeChoices[2]
                        selected: historyState.rangeChoice === key
                        onClicked: historyState.chooseRange(key)
                    }
                    RangeChip {
                        choice: historyState.rangeChoices[3]
                        selected: historyState.rangeChoice === key
                        onClicked: historyState.chooseRange(key)
                    }
                    RangeChip {
                        choice: historyState.rangeChoices[4]
                        selected: historyState.rangeChoice === key
                        onClicked: historyState.chooseRange(key)
                    }
                }

                // The columns' names over a wide list.
                Item {
                    objectName: "columnHeads"
                    Layout.fillWidth: true
                    implicitHeight: Theme.chipHeight - Theme.gapS
                    visible: list.wideRows && historyState.listState === HistoryScreenState.Rows
                    HistoryColumns {
                        anchors.fill: parent
                        anchors.leftMargin: Theme.gapM
                        anchors.rightMargin: Theme.gapM
                        numberText: historyState.numberHeader
                        dateText: historyState.dateHeader
                        customerText: historyState.customerHeader
                        totalText: historyState.totalHeader
                        dueText: historyState.dueHeader
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    radius: Theme.radiusCard
                    color: Theme.surface
                    border.width: Theme.strokeThin
                    border.color: Theme.hairline

                    HistoryList {
                        id: list
                        objectName: "historyList"
                        anchors.fill: parent
                        anchors.margins: Theme.gapXs
                        historyState: historyState
                        clip: true
                        model: historyState.model
                        activeFocusOnTab: true
                        keyNavigationEnabled: true
                        boundsBehavior: Flickable.StopAtBounds
                        // Not reused: in Qt 6.4 a list whose rows are reused stops asking the
                        // model for its next page once a reused row reaches the end.
                        reuseItems: false
                        cacheBuffer: Theme.listRowHeight * 10
                        highlightMoveDuration: 0
                        highlightResizeDuration: 0
                        Accessible.role: Accessible.List
                        Accessible.name: historyState.listName
                        Keys.onReturnPressed: screen.openCurrent()
                        Keys.onEnterPressed: screen.openCurrent()
                        Keys.onDeletePressed: {
                            if (currentIndex >= 0)
                                historyState.remove(currentIndex);
                        }
                        ScrollBar.vertical: ScrollBar {
                            Accessible.name: AppInfo.scrollText
                        }
                        // The current row, tinted; ringed while the keyboard is in the list,
                        // inside the row's edge, where the list's clip cannot cut it.
                        highlight: Rectangle {
                            id: current
                            readonly property bool ringed: current.ListView.view?.activeFocus ?? false
                            radius: Theme.radiusChip
                            color: Theme.primaryTint
                            FocusRing {
                                shown: current.ringed
                                anchors.margins: 0
                                cornerRadius: Theme.radiusChip - Theme.focusRingGap
                            }
                        }
                        delegate: HistoryRow {
                            id: row
                            readonly property HistoryList view: row.ListView.view as HistoryList
                            width: view?.width ?? 0
                            wideRows: view?.wideRows ?? false
                            dueHeader: view?.historyState.dueHeader ?? ""
                            dueToCustomerHeader: view?.historyState.dueToCustomerHeader ?? ""
                            numberHeader: view?.historyState.numberHeader ?? ""
                            totalHeader: view?.historyState.totalHeader ?? ""
                            noCustomerText: view?.historyState.noCustomerText ?? ""
                            onPressed: {
                                view.currentIndex = index;
                                view.forceActiveFocus(Qt.MouseFocusReason);
                                view.historyState.open(index);
                            }
                        }
                    }

                    // Why there are no rows: none kept yet, none matching, or no history.
                    ColumnLayout {
                        objectName: "emptyState"
                        anchors.centerIn: parent
                        width: parent.width - 2 * Theme.gapXxl
                        visible: historyState.listState !== HistoryScreenState.Rows && historyState.listState !== HistoryScreenState.Loading
                        spacing: Theme.gapS
                        Icon {
                            Layout.alignment: Qt.AlignHCenter
                            name: historyState.listState === HistoryScreenState.NoMatches ? "search_off" : (historyState.listState === HistoryScreenState.Unavailable ? "error_outline" : "inbox")
                            size: Theme.iconHero
                            color: historyState.listState === HistoryScreenState.Unavailable ? Theme.error : Theme.fadedText
                        }
                        Text {
                            objectName: "emptyTitle"
                            Layout.fillWidth: true
                            text: historyState.emptyTitle
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            color: Theme.textOnSurface
                            font.pixelSize: Theme.fontSubtitle
                            font.weight: Font.Bold
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                            Accessible.ignored: text.length === 0
                        }
                        Text {
                            objectName: "emptyText"
                            Layout.fillWidth: true
                            text: historyState.emptyText
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            color: Theme.fadedText
                            font.pixelSize: Theme.fontBody
                            lineHeight: Theme.lineSnug
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            Accessible.ignored: text.length === 0
                        }
                    }
                    Spinner {
                        anchors.centerIn: parent
                        visible: historyState.listState === HistoryScreenState.Loading
                        color: Theme.primary
                    }
                }
            }

            // The estimate opened, made the first time one is.
            Loader {
                id: viewLoader
                objectName: "viewLoader"
                readonly property real paneWidth: screen.wide ? (body.width - Theme.columnGap) / 2 : body.width
                x: LayoutMirroring.enabled ? 0 : body.width - paneWidth
                width: paneWidth
                height: body.height
                visible: historyState.hasOpened
            }
        }
    }
}
