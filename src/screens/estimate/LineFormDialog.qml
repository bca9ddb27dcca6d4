import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavlo.Core

// The form of one line: old gold entered here, or any line's inputs changed. The line's amount
// follows the fields as the user types; the filled answer adds or replaces the line, or says
// why it cannot, and the dialog stays. Made for one form, and gone once closed.
ModalDialog {
    id: dialog

    required property EstimateLineForm form

    objectName: "lineFormDialog"
    title: form.title
    width: Math.min(parent.width - 2 * Theme.pageMargin, Theme.dialogWidth)
    height: Math.min(parent.height - 2 * Theme.pageMargin, implicitHeight)

    component ChoiceChip: Chip {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        fontSize: Theme.fontNote
    }

    // The fields scroll; the line's amount and what stands in its way stay in view below them.
    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.gapM

        Flickable {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: column.implicitHeight
            contentHeight: column.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                Accessible.name: AppInfo.scrollText
            }

            ColumnLayout {
                id: column
                width: body.width
                spacing: Theme.gapM

                LineField {
                    id: descriptionField
                    objectName: "descriptionField"
                    Layout.fillWidth: true
                    hint: dialog.form.descriptionLabel
                    value: dialog.form.description
                    onUserEdited: text => dialog.form.description = text
                    onAccepted: dialog.form.submit()
                }
                GoldInputField {
                    id: weightField
                    objectName: "weightField"
                    value: dialog.form.weight
                    onUserEdited: text => dialog.form.weight = text
                    label: dialog.form.weightLabel
                    unit: dialog.form.gramUnit
                    iconName: "scale"
                    onAccepted: dialog.form.submit()
                }

                // Old gold: 750, 740 or a purity typed in.
                Text {
                    visible: dialog.form.isOldGold
                    text: dialog.form.purityLabel
                    color: Theme.textOnSurface
                    font.pixelSize: Theme.fontBody
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    Accessible.ignored: !visible
                }
                RowLayout {
                    visible: dialog.form.isOldGold
                    Layout.fillWidth: true
                    spacing: Theme.gapS
                    ChoiceChip {
                        objectName: "purityChip0"
                        text: dialog.form.purityChoices[0].label
                        selected: dialog.form.purityChoice === 0
                        onClicked: dialog.form.choosePurity(0)
                    }
                    ChoiceChip {
                        objectName: "purityChip1"
                        text: dialog.form.purityChoices[1].label
                        selected: dialog.form.purityChoice === 1
                        onClicked: dialog.form.choosePurity(1)
                    }
                    Rectangle {
                        readonly property bool custom: dialog.form.purityChoice < 0
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: Theme.chipHeight
                        radius: Theme.radiusChip
                        color: Theme.primaryWash
                        border.color: custom ? Theme.primary : Theme.primaryBorder
                        border.width: custom ? Theme.strokeMedium : Theme.strokeThin
                        FocusRing {
                            shown: customPurity.activeFocus
                            cornerRadius: parent.radius
                        }
                        NumberInput {
                            id: customPurity
                            objectName: "customPurityField"
                            anchors.fill: parent
                            value: dialog.form.purityChoice < 0 ? dialog.form.purity : ""
                            leftPadding: Theme.gapSm
                            rightPadding: Theme.gapSm
                            horizontalAlignment: TextInput.AlignHCenter
                            verticalAlignment: TextInput.AlignVCenter
                            font.pixelSize: Theme.fontBodyLarge
                            Accessible.name: dialog.form.customPurityLabel
                            onUserEdited: text => dialog.form.purity = text
                            onAccepted: dialog.form.submit()
                            Text {
                                anchors.fill: parent
                                visible: customPurity.text.length === 0 && !customPurity.activeFocus
                                text: dialog.form.customPurityLabel
                                color: Theme.fadedText
                                font.pixelSize: Theme.fontNote
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                Accessible.ignored: true
                            }
                        }
                    }
                }
                // A new piece: its purity as a number.
                GoldInputField {
                    objectName: "purityField"
                    visible: !dialog.form.isOldGold
                    value: dialog.form.purity
                    onUserEdited: text => dialog.form.purity = text
                    label: dialog.form.purityLabel
                    unit: dialog.form.purityUnit
                    iconName: "auto_awesome"
                    onAccepted: dialog.form.submit()
                }

                // Old gold: the live 18-karat price or one typed in.
                RowLayout {
                    visible: dialog.form.isOldGold
                    Layout.fillWidth: true
                    spacing: Theme.gapS
                    ChoiceChip {
                        objectName: "marketPriceChip"
                        text: dialog.form.marketChoiceText
                        enabled: dialog.form.hasMarketPrice
                        restingNote: dialog.form.noMarketNote
                        selected: dialog.form.useMarketPrice
                        onClicked: dialog.form.useMarketPrice = true
                    }
                    ChoiceChip {
                        objectName: "typedPriceChip"
                        text: dialog.form.typedChoiceText
                        selected: !dialog.form.useMarketPrice
                        onClicked: dialog.form.useMarketPrice = false
                    }
                }
                Text {
                    objectName: "marketPriceText"
                    Layout.fillWidth: true
                    visible: dialog.form.isOldGold && (dialog.form.useMarketPrice || !dialog.form.hasMarketPrice)
                    text: dialog.form.useMarketPrice ? dialog.form.marketPriceText : dialog.form.noMarketNote
                    color: Theme.fadedText
                    font.pixelSize: Theme.fontLabel
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: !visible
                }
                GoldInputField {
                    objectName: "priceField"
                    visible: !dialog.form.isOldGold || !dialog.form.useMarketPrice
                    value: dialog.form.price
                    onUserEdited: text => dialog.form.price = text
                    label: dialog.form.priceLabel
                    unit: dialog.form.unitText
                    iconName: "payments"
                    onAccepted: dialog.form.submit()
                }
                Text {
                    objectName: "priceNote"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: dialog.form.priceNote
                    color: Theme.fadedText
                    font.pixelSize: Theme.fontLabel
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: !visible
                }
                GoldInputField {
                    objectName: "deductionField"
                    visible: dialog.form.isOldGold
                    value: dialog.form.deduction
                    onUserEdited: text => dialog.form.deduction = text
                    label: dialog.form.deductionLabel
                    unit: dialog.form.percentUnit
                    iconName: "content_cut"
                    onAccepted: dialog.form.submit()
                }

                // A new piece: the wage, the profit and the tax.
                WageTypeSwitch {
                    objectName: "wageTypeSwitch"
                    visible: !dialog.form.isOldGold
                    byAmount: dialog.form.wageByAmount
                    percentText: dialog.form.wagePercentChoice
                    amountText: dialog.form.wageAmountChoice
                    onChosen: byAmount => dialog.form.wageByAmount = byAmount
                }
                GoldInputField {
                    objectName: "wageField"
                    visible: !dialog.form.isOldGold
                    value: dialog.form.wage
                    onUserEdited: text => dialog.form.wage = text
                    label: dialog.form.wageLabel
                    unit: dialog.form.wageUnit
                    iconName: dialog.form.wageByAmount ? "construction" : "handyman"
                    onAccepted: dialog.form.submit()
                }
                GoldInputField {
                    objectName: "profitField"
                    visible: !dialog.form.isOldGold
                    value: dialog.form.profit
                    onUserEdited: text => dialog.form.profit = text
                    label: dialog.form.profitLabel
                    unit: dialog.form.percentUnit
                    iconName: "storefront"
                    onAccepted: dialog.form.submit()
                }
                GoldInputField {
                    objectName: "taxField"
                    visible: !dialog.form.isOldGold
                    value: dialog.form.tax
                    onUserEdited: text => dialog.form.tax = text
                    label: dialog.form.taxLabel
                    unit: dialog.form.percentUnit
                    iconName: "account_balance"
                    onAccepted: dialog.form.submit()
                }
            }
        }
        // What the line comes to, as it would be printed.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: valueRow.implicitHeight + 2 * Theme.gapM
            radius: Theme.radiusCard
            color: Theme.primaryWash
            border.color: Theme.primaryBorder
            border.width: Theme.strokeThin
            RowLayout {
                id: valueRow
                anchors.fill: parent
                anchors.margins: Theme.gapM
                Text {
                    text: dialog.form.valueLabel
                    color: Theme.textOnSurface
                    font.pixelSize: Theme.fontBodyLarge
                    font.weight: Font.Bold
                    Accessible.ignored: true
                }
                Text {
                    objectName: "lineValue"
                    Layout.fillWidth: true
                    text: dialog.form.valueText
                    color: Theme.primary
                    font.pixelSize: Theme.fontFigure
                    font.weight: Font.Black
                    horizontalAlignment: Text.AlignRight
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: dialog.form.valueLabel
                    Accessible.description: text
                }
            }
        }
        Text {
            objectName: "formProblem"
            Layout.fillWidth: true
            visible: text.length > 0
            text: dialog.form.problem
            color: Theme.error
            font.pixelSize: Theme.fontBody
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            Accessible.ignored: !visible
        }
    }

    footer: DialogButtons {
        plainText: dialog.form.cancelText
        filledText: dialog.form.submitText
        onPlainClicked: dialog.close()
        onFilledClicked: dialog.form.submit()
    }

    // A new line starts at its weight; a line changed, at its description.
    onOpened: {
        if (form.isNewLine)
            weightField.input.forceActiveFocus();
        else
            descriptionField.forceActiveFocus();
    }
    onClosed: destroy()

    Connections {
        target: dialog.form
        function onSubmitted() {
            dialog.close();
        }
    }
}
