import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavlo.Core

// A kept estimate, read-only, as its page was printed: the shop, its number and date, the
// customer, every line with its figures, the totals and what is due in words. Above it what
// can be done with it (a new estimate at today's price, a copy, deleting it), below it its
// ways out to the customer, which print this same page and keep nothing again.
Item {
    id: view

    required property HistoryScreenState state
    readonly property var page: state.openedPage

    // The keyboard comes here as the estimate opens.
    function focusView() {
        closeButton.forceActiveFocus(Qt.OtherFocusReason);
    }

    objectName: "storedEstimateView"
    Accessible.role: Accessible.Pane
    Accessible.name: state.openedTitle

    // One printed row: its label at the start side, its value at the end side.
    component PageRow: RowLayout {
        id: pageRow
        property string label
        property string value
        property bool strong: false
        property color valueColor: Theme.textOnSurface
        Layout.fillWidth: true
        spacing: Theme.gapS
        Accessible.role: Accessible.StaticText
        Accessible.name: label
        Accessible.description: value
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: pageRow.label
            color: pageRow.strong ? Theme.textOnSurface : Theme.fadedText
            font.pixelSize: pageRow.strong ? Theme.fontBodyLarge : Theme.fontBody
            font.weight: pageRow.strong ? Font.Bold : Font.Normal
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
        Text {
            Layout.maximumWidth: pageRow.width * 0.6
            text: pageRow.value
            color: pageRow.valueColor
            font.pixelSize: pageRow.strong ? Theme.fontBodyLarge : Theme.fontBody
            font.weight: pageRow.strong ? Font.Bold : Font.Normal
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
    }
    component Rule: Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: Theme.gapXs
        Layout.bottomMargin: Theme.gapXs
        implicitHeight: Theme.strokeThin
        color: Theme.divider
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.gapS

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.gapS
            IconButton {
                id: closeButton
                objectName: "closeEstimateButton"
                iconName: "close"
                iconColor: Theme.textOnSurface
                tip: view.state.closeText
                onClicked: view.state.closeOpened()
            }
            Text {
                objectName: "openedTitle"
                Layout.fillWidth: true
                text: view.state.openedTitle
                color: Theme.textOnSurface
                font.pixelSize: Theme.fontTitle
                font.weight: Font.Bold
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: Theme.gapS
            OutlineButton {
                objectName: "repriceButton"
                text: view.state.repriceText
                tip: view.state.repriceTip
                iconName: "price_change"
                implicitWidth: contentWidth + 2 * Theme.gapM
                onClicked: view.state.repriceOpened()
            }
            OutlineButton {
                objectName: "duplicateButton"
                text: view.state.duplicateText
                iconName: "file_copy"
                implicitWidth: contentWidth + 2 * Theme.gapM
                onClicked: view.state.duplicateOpened()
            }
            OutlineButton {
                objectName: "deleteButton"
                text: view.state.deleteText
                iconName: "delete_outline"
                implicitWidth: contentWidth + 2 * Theme.gapM
                onClicked: view.state.removeOpened()
            }
        }

        Flickable {
            id: sheet
            objectName: "estimateSheet"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: sheetColumn.implicitHeight + Theme.pageEndSpace
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                Accessible.name: AppInfo.scrollText
            }

            ColumnLayout {
                id: sheetColumn
                width: sheet.width
                spacing: Theme.gapL

                // The page, as it was printed.
                Rectangle {
                    objectName: "paper"
                    Layout.fillWidth: true
                    implicitHeight: paperColumn.implicitHeight + 2 * Theme.gapXl
                    radius: Theme.radiusCard
                    color: Theme.surface
                    border.width: Theme.strokeThin
                    border.color: Theme.hairline

                    ColumnLayout {
                        id: paperColumn
                        x: Theme.gapXl
                        y: Theme.gapXl
                        width: parent.width - 2 * Theme.gapXl
                        spacing: Theme.gapXs

                        Image {
                            Layout.preferredHeight: Theme.logoSize
                            Layout.preferredWidth: Theme.logoSize
                            visible: view.page.logoUrl?.toString().length > 0
                            source: view.page.logoUrl ?? ""
                            sourceSize.height: Theme.logoSourceSize
                            fillMode: Image.PreserveAspectFit
                            asynchronous: true
                        }
                        Text {
                            objectName: "shopName"
                            Layout.fillWidth: true
                            visible: text.length > 0
                            horizontalAlignment: Text.AlignLeft
                            text: view.page.shopName ?? ""
                            color: Theme.textOnSurface
                            font.pixelSize: Theme.fontTitle
                            font.weight: Font.Black
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Text {
                            Layout.fillWidth: true
                            visible: text.length > 0
                            horizontalAlignment: Text.AlignLeft
                            text: view.page.shopAddress ?? ""
                            color: Theme.fadedText
                            font.pixelSize: Theme.fontLabel
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Text {
                            Layout.fillWidth: true
                            visible: text.length > 0
                            horizontalAlignment: Text.AlignLeft
                            text: view.page.shopPhone ?? ""
                            color: Theme.fadedText
                            font.pixelSize: Theme.fontLabel
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Text {
                            objectName: "pageTitle"
                            Layout.fillWidth: true
                            Layout.topMargin: Theme.gapS
                            text: view.page.title ?? ""
                            horizontalAlignment: Text.AlignHCenter
                            color: Theme.textOnSurface
                            font.pixelSize: Theme.fontSubtitle
                            font.weight: Font.Bold
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Repeater {
                            model: view.page.details ?? []
                            PageRow {
                                required property var modelData
                                label: modelData.label
                                value: modelData.value
                            }
                        }
                        Rule {
                        }
                        Repeater {
                            objectName: "pageLines"
                            model: view.page.lines ?? []
                            ColumnLayout {
                                id: pageLine
                                required property var modelData
                                Layout.fillWidth: true
                                Layout.bottomMargin: Theme.gapS
                                spacing: Theme.gapXxs
                                Text {
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: pageLine.modelData.heading
                                    color: pageLine.modelData.isOldGold ? Theme.warning : Theme.primary
                                    font.pixelSize: Theme.fontBodyLarge
                                    font.weight: Font.Bold
                                    wrapMode: Text.Wrap
                                    Accessible.role: Accessible.Heading
                                    Accessible.name: text
                                }
                                Repeater {
                                    model: pageLine.modelData.rows
                                    PageRow {
                                        required property var modelData
                                        label: modelData.label
                                        value: modelData.value
                                    }
                                }
                                PageRow {
                                    strong: true
                                    label: pageLine.modelData.total.label
                                    value: pageLine.modelData.total.value
                                }
                            }
                        }
                        Rule {
                        }
                        Repeater {
                            model: view.page.totals ?? []
                            PageRow {
                                required property var modelData
                                label: modelData.label
                                value: modelData.value
                            }
                        }
                        PageRow {
                            objectName: "dueRow"
                            strong: true
                            label: view.page.due?.label ?? ""
                            value: view.page.due?.value ?? ""
                            valueColor: view.page.customerPays === false ? Theme.warning : Theme.primary
                        }
                        Text {
                            objectName: "amountInWords"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: view.page.amountInWords ?? ""
                            color: Theme.softText
                            font.pixelSize: Theme.fontBody
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Text {
                            Layout.fillWidth: true
                            Layout.topMargin: Theme.gapS
                            text: view.page.notice ?? ""
                            horizontalAlignment: Text.AlignHCenter
                            color: Theme.fadedText
                            font.pixelSize: Theme.fontLabel
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }

                EstimateOutputBar {
                    Layout.fillWidth: true
                    output: view.state.output
                }
            }
        }
    }
}
