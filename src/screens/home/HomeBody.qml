import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// The calculator below its top bar: the live prices, the inputs, the calculate action and the
// results. It lies in the screen's page; its state is the screen's.
Item {
    id: body

    required property HomeScreenState state
    required property PageScaffold scaffold
    // What the live prices' frost blurs: the screen's backdrop.
    required property Item backdrop

    // What the price field takes, a gram price or a mazaneh: two choices in a tinted strip,
    // stacked when it stands beside the field.
    component EntrySwitch: Rectangle {
        id: entry
        property bool vertical: false
        property bool mazaneh: false
        property string name
        property string gramText
        property string mazanehText
        signal chosen(bool mazaneh)

        implicitWidth: Theme.priceSwitchWidth
        implicitHeight: vertical ? Theme.fieldHeight : Theme.chipHeight
        radius: Theme.radiusCard
        color: Theme.switchTrack
        Accessible.role: Accessible.Grouping
        Accessible.name: name

        GridLayout {
            id: choices
            anchors.fill: parent
            anchors.margins: Theme.gapInset
            columns: entry.vertical ? 1 : 2
            rowSpacing: Theme.gapInset
            columnSpacing: Theme.gapInset
            Chip {
                objectName: "gramEntryButton"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                outlined: false
                // Stacked, a glow would fall on the other choice.
                glow: !entry.vertical
                restingFill: Theme.noFill
                pressedFill: Theme.primaryTile
                text: entry.gramText
                selected: !entry.mazaneh
                onClicked: entry.chosen(false)
            }
            Chip {
                objectName: "mazanehEntryButton"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                outlined: false
                glow: !entry.vertical
                restingFill: Theme.noFill
                pressedFill: Theme.primaryTile
                text: entry.mazanehText
                selected: entry.mazaneh
                onClicked: entry.chosen(true)
            }
        }
    }

    // From a desktop width on, the inputs stand on the start side and the live prices with
    // the results beside them, so a result shows next to what produced it.
    readonly property bool twoColumns: body.scaffold.width >= Theme.twoColumnsFrom
    readonly property real columnWidth: twoColumns ? (body.scaffold.sheetWidth - Theme.columnGap) / 2 : body.scaffold.sheetWidth
    // One column: both are the sheet's edge. Two: the start side is the right, in Persian.
    readonly property real startColumnX: LayoutMirroring.enabled ? body.scaffold.sheetX + body.scaffold.sheetWidth - columnWidth : body.scaffold.sheetX
    readonly property real endColumnX: LayoutMirroring.enabled ? body.scaffold.sheetX : body.scaffold.sheetX + body.scaffold.sheetWidth - columnWidth
    readonly property real contentTop: body.scaffold.topBar.height + Theme.gapXs
    // Beside the inputs, the live prices and the results keep in view while the inputs
    // scroll, down to the end of the inputs.
    readonly property real sideShift: {
        if (!twoColumns)
            return 0;
        const side = liveCard.height + content.spacing + Math.max(resultsLoader.height, placeholder.height);
        return Math.max(0, Math.min(body.scaffold.page.contentY, content.height - side));
    }

    // Scrolls the page so the results stand just below the top bar (or as far as it goes).
    function revealResults() {
        const target = Math.min(resultsLoader.y - body.scaffold.topBar.height - Theme.gapM, body.scaffold.page.contentHeight - body.scaffold.page.height);
        revealAnimation.to = Math.max(0, target);
        revealAnimation.restart();
    }

    Timer {
        id: revealLater
        interval: 0
        onTriggered: body.revealResults()
    }
    NumberAnimation {
        id: revealAnimation
        target: body.scaffold.page
        property: "contentY"
        duration: Theme.settle
        easing.type: Easing.OutCubic
    }

    // The page is as long as the inputs or the results, whichever ends lower, and a field the
    // keyboard scrolls into view stays clear of the calculate bar (the button on it is in view
    // already).
    Binding {
        target: body.scaffold
        property: "contentHeight"
        value: Math.max(content.y + content.height, resultsLoader.y + resultsLoader.height) + Theme.pageEndSpace
    }
    Binding {
        target: body.scaffold
        property: "focusBottomInset"
        value: calculateBar.pinned && !calculateButton.activeFocus ? calculateBar.height + Theme.gapL : 0
    }

    Connections {
        target: body.state
        function onResultsChanged() {
            if (!body.state.hasResults)
                return;
            if (!resultsLoader.item)
                resultsLoader.setSource("ResultsPanel.qml", {
                        "state": body.state
                    });
            // In one column the results lie below the inputs: bring them up once laid out.
            if (!body.twoColumns)
                revealLater.restart();
        }
    }

    LivePriceCard {
        id: liveCard
        objectName: "livePriceCard"
        x: body.endColumnX
        y: body.contentTop + body.sideShift
        width: body.columnWidth
        opacity: content.opacity
        state: body.state
        // The light theme's backdrop is the window's own colour, drawn by no item: there is
        // nothing behind the card to blur then.
        blurSource: Theme.dark ? body.backdrop : null
        sourceOffset: body.scaffold.page.contentY
    }

    ColumnLayout {
        id: content
        objectName: "inputsColumn"
        x: body.startColumnX
        y: body.twoColumns ? body.contentTop : liveCard.y + liveCard.height + spacing
        width: body.columnWidth
        spacing: Theme.gapMl

        // The content fades in once, over 800 ms on the standard ease-out curve.
        NumberAnimation on opacity  {
            from: 0
            to: 1
            duration: Theme.fadeIn
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.0, 0.0, 0.58, 1.0, 1.0, 1.0]
        }

        SectionHeader {
            title: body.state.basisHeading
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.gapM
            Chip {
                objectName: "newGoldButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: Theme.basisButtonHeight
                text: body.state.newGoldBasisText
                iconName: "verified"
                busy: body.state.isLoadingNew
                enabled: !busy
                selected: body.state.selectedPriceType === HomeScreenState.NewGold
                radius: Theme.radiusPill
                glow: true
                glowDrop: Theme.dropL
                transition: Theme.settle
                spinner.objectName: "spinner"
                onClicked: body.state.updateReferencePrice(false)
            }
            Chip {
                objectName: "usedGoldButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: Theme.basisButtonHeight
                text: body.state.usedGoldBasisText
                iconName: "recycling"
                busy: body.state.isLoadingUsed
                enabled: !busy
                selected: body.state.selectedPriceType === HomeScreenState.UsedGold
                radius: Theme.radiusPill
                glow: true
                glowDrop: Theme.dropL
                transition: Theme.settle
                spinner.objectName: "spinner"
                onClicked: body.state.updateReferencePrice(true)
            }
        }

        PuritySelector {
            objectName: "puritySelector"
            state: body.state
            // Without a live price the purity cannot follow it, so the selector rests.
            enabled: !body.state.priceFetchFailed
        }

        // The price field with what it takes beside it, or above it in a narrow column.
        GridLayout {
            id: priceRow
            readonly property bool beside: content.width >= Theme.priceSwitchBesideFrom
            Layout.fillWidth: true
            columns: beside ? 2 : 1
            columnSpacing: Theme.gapS
            rowSpacing: Theme.gapS
            EntrySwitch {
                objectName: "priceEntrySwitch"
                Layout.row: 0
                Layout.column: priceRow.beside ? 1 : 0
                Layout.fillWidth: !priceRow.beside
                Layout.alignment: Qt.AlignVCenter
                vertical: priceRow.beside
                mazaneh: body.state.isMazaneh
                name: body.state.priceEntryName
                gramText: body.state.gramEntryText
                mazanehText: body.state.mazanehEntryText
                onChosen: mazaneh => body.state.setPriceEntry(mazaneh)
            }
            GoldInputField {
                objectName: "priceField"
                Layout.row: priceRow.beside ? 0 : 1
                Layout.column: 0
                value: body.state.price
                onUserEdited: text => body.state.price = text
                label: body.state.priceLabel
                unit: body.state.unitText
                iconName: "payments"
                onAccepted: body.state.calculate()
            }
        }
        // What a mazaneh gives, per gram.
        Text {
            objectName: "mazanehGramLine"
            Layout.fillWidth: true
            visible: text.length > 0
            text: body.state.mazanehGramText
            color: Theme.softText
            font.pixelSize: Theme.fontLabel
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !visible
        }
        // A note; while prices fail, what to do instead, in the error colour beside an
        // icon, so the failure cannot pass for the live card still loading.
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.gapXs
            Icon {
                objectName: "priceHintIcon"
                Layout.alignment: Qt.AlignTop
                visible: body.state.priceFetchFailed
                name: "error_outline"
                size: Theme.iconS
                color: Theme.error
            }
            Text {
                objectName: "priceHint"
                Layout.fillWidth: true
                text: body.state.priceHint
                color: body.state.priceFetchFailed ? Theme.error : Theme.fadedText
                font.pixelSize: body.state.priceFetchFailed ? Theme.fontBody : Theme.fontLabel
                font.weight: body.state.priceFetchFailed ? Font.Bold : Font.Normal
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        OutlineButton {
            objectName: "karatConversionButton"
            Layout.fillWidth: true
            visible: body.state.priceFetchFailed
            strong: true
            text: body.state.conversionText
            iconName: "auto_awesome"
            fontSize: Theme.fontBodyLarge
            implicitHeight: Theme.stripHeight
            onClicked: body.state.showKaratConversionDialog()
        }
        Text {
            objectName: "conversionHint"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Layout.fillWidth: true
            visible: body.state.priceFetchFailed
            text: body.state.conversionHint
            color: Theme.fadedText
            font.pixelSize: Theme.fontLabel
            wrapMode: Text.Wrap
        }

        SectionHeader {
            title: body.state.goldHeading
        }
        GoldInputField {
            objectName: "weightField"
            value: body.state.weight
            onUserEdited: text => body.state.weight = text
            label: body.state.weightLabel
            unit: body.state.gramUnit
            iconName: "scale"
            onAccepted: body.state.calculate()
        }
        GoldInputField {
            objectName: "profitField"
            value: body.state.profit
            onUserEdited: text => body.state.profit = text
            label: body.state.profitLabel
            unit: body.state.percentUnit
            iconName: "storefront"
            onAccepted: body.state.calculate()
        }

        SectionHeader {
            title: body.state.wageHeading
        }
        WageTypeSwitch {
            objectName: "wageTypeSwitch"
            byAmount: body.state.isWageByAmount
            percentText: body.state.wagePercentChoice
            amountText: body.state.wageAmountChoice
            onChosen: byAmount => body.state.isWageByAmount = byAmount
        }
        GoldInputField {
            objectName: "wagePercentField"
            visible: !body.state.isWageByAmount
            value: body.state.wagePercent
            onUserEdited: text => body.state.wagePercent = text
            label: body.state.wagePercentLabel
            unit: body.state.percentUnit
            iconName: "handyman"
            onAccepted: body.state.calculate()
        }
        GoldInputField {
            objectName: "wageAmountField"
            visible: body.state.isWageByAmount
            value: body.state.wageAmount
            onUserEdited: text => body.state.wageAmount = text
            label: body.state.wageAmountLabel
            unit: body.state.unitText
            iconName: "construction"
            onAccepted: body.state.calculate()
        }
        GoldInputField {
            objectName: "taxField"
            value: body.state.tax
            onUserEdited: text => body.state.tax = text
            label: body.state.taxLabel
            unit: body.state.percentUnit
            iconName: "account_balance"
            onAccepted: body.state.calculate()
        }

        // The calculate button's place; the button lies over it, or floats up from it.
        Item {
            id: calculateSlot
            Layout.fillWidth: true
            Layout.topMargin: Theme.gapXsm
            implicitHeight: Theme.buttonHeight
        }
    }

    // The calculate action, always in reach: in its place at the end of the inputs, or,
    // while that place is below the view, held at the view's bottom edge on a raised bar.
    Item {
        id: calculateBar
        objectName: "calculateBar"
        readonly property real restY: content.y + calculateSlot.y
        readonly property real heldY: body.scaffold.page.contentY + body.scaffold.page.height - height - Theme.gapL
        readonly property bool pinned: heldY < restY
        x: content.x
        y: Math.min(restY, heldY)
        z: 1
        width: content.width
        height: calculateButton.height
        opacity: content.opacity

        RaisedSurface {
            anchors.fill: parent
            anchors.margins: -Theme.gapS
            visible: calculateBar.pinned
            radius: Theme.radiusCard + Theme.gapS
            offsetY: Theme.dropL
        }
        PrimaryButton {
            id: calculateButton
            objectName: "calculateButton"
            width: parent.width
            text: body.state.calculateText
            tip: body.state.calculateTip
            radius: Theme.radiusCard
            fontSize: Theme.fontButton
            onClicked: body.state.calculate()
        }
    }

    // Where the results will show, until the first calculation.
    Rectangle {
        id: placeholder
        objectName: "resultsPlaceholder"
        visible: body.twoColumns && !body.state.hasResults
        x: body.endColumnX
        y: resultsLoader.y
        width: body.columnWidth
        height: visible ? placeholderRow.implicitHeight + 2 * Theme.gapXxl : 0
        opacity: content.opacity
        radius: Theme.radiusPanel
        color: Theme.noFill
        border.color: Theme.divider
        border.width: Theme.strokeThin
        RowLayout {
            id: placeholderRow
            anchors.fill: parent
            anchors.margins: Theme.gapXxl
            spacing: Theme.gapM
            Icon {
                name: "info_outline"
                color: Theme.fadedText
            }
            Text {
                Layout.fillWidth: true
                text: body.state.resultsPlaceholder
                color: Theme.fadedText
                font.pixelSize: Theme.fontBody
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    // Made with the first result; until then there is no panel to build.
    Loader {
        id: resultsLoader
        x: body.endColumnX
        y: body.twoColumns ? liveCard.y + liveCard.height + content.spacing : content.y + content.height + content.spacing
        width: body.columnWidth
        opacity: content.opacity
    }
}
