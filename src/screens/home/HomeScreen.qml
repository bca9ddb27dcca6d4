import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// The calculator. Its state lives exactly as long as this screen, and holds every word and
// figure it shows.
Item {
    id: screen

    readonly property HomeScreenState state: homeState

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

    // Dialogs are named by file, so none is loaded before it is first asked for.
    function openDialog(file: string) {
        const dialog = Qt.createComponent(file).createObject(screen, {
                "state": homeState
            });
        // None while the screen is being torn down.
        dialog?.open();
    }

    // The kit's save dialog, on the state of one save.
    function openSaveDialog(save: SaveFileState) {
        const dialog = Qt.createComponent("../../views/SaveFileDialog.qml").createObject(screen, {
                "saveState": save
            });
        dialog?.open();
    }

    HomeScreenState {
        id: homeState
        onBannerRequested: (text, kind, actions) => TopBanners.show(text, kind, actions)
        onResultsChanged: {
            if (!homeState.hasResults)
                return;
            if (!resultsLoader.item)
                resultsLoader.setSource("ResultsPanel.qml", {
                        "state": homeState
                    });
            // In one column the results lie below the inputs: bring them up once laid out.
            if (!scaffold.twoColumns)
                revealLater.restart();
        }
        onUnlockPurityDialogRequested: screen.openDialog("UnlockPurityDialog.qml")
        onKaratConversionDialogRequested: screen.openDialog("KaratConversionDialog.qml")
        onAddToEstimateDialogRequested: screen.openDialog("AddToEstimateDialog.qml")
        onEstimatePdfDialogRequested: save => screen.openSaveDialog(save)
    }

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        onActivated: homeState.calculate()
    }
    Shortcut {
        sequence: "F5"
        onActivated: homeState.refreshReferencePrice()
    }
    Shortcut {
        sequence: "Ctrl+Shift+A"
        onActivated: homeState.requestAddToEstimate()
    }

    // Tells screen readers the final price of each calculation as it comes: an alert that
    // shows afresh every time, even when the figures have not changed. It draws nothing, and is
    // out of the tree until there is a result to tell (taken in before it shows, or its showing
    // would go untold).
    Item {
        id: resultAlert
        objectName: "resultAlert"
        visible: false
        Accessible.ignored: true
        Accessible.role: Accessible.AlertMessage
        Accessible.name: homeState.totalWithTaxLabel + ": " + homeState.totalWithTaxText
        Connections {
            target: homeState
            function onResultsChanged() {
                resultAlert.visible = false;
                resultAlert.Accessible.ignored = !homeState.hasResults;
                resultAlert.visible = homeState.hasResults;
            }
        }
    }

    Item {
        id: backdrop
        anchors.fill: parent
        Rectangle {
            anchors.fill: parent
            color: Theme.pageBackground
        }
        // Dark only: a gradient from the top-left corner to the bottom-right one, drawn as a
        // vertical gradient on a square turned to point along the diagonal.
        Item {
            anchors.fill: parent
            visible: Theme.dark
            clip: true
            Rectangle {
                readonly property real diagonal: Math.hypot(backdrop.width, backdrop.height)
                anchors.centerIn: parent
                width: diagonal
                height: diagonal
                rotation: -Math.atan2(backdrop.width, backdrop.height) * 180 / Math.PI
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: Theme.backdropTop
                    }
                    GradientStop {
                        position: 1
                        color: Theme.backdropBottom
                    }
                }
            }
        }
    }

    PageScaffold {
        id: scaffold

        // From a desktop width on, the inputs stand on the start side and the live prices with
        // the results beside them, so a result shows next to what produced it.
        readonly property bool twoColumns: width >= Theme.twoColumnsFrom
        readonly property real columnWidth: twoColumns ? (sheetWidth - Theme.columnGap) / 2 : sheetWidth
        // One column: both are the sheet's edge. Two: the start side is the right, in Persian.
        readonly property real startColumnX: LayoutMirroring.enabled ? sheetX + sheetWidth - columnWidth : sheetX
        readonly property real endColumnX: LayoutMirroring.enabled ? sheetX : sheetX + sheetWidth - columnWidth
        readonly property real contentTop: topBar.height + Theme.gapXs
        // Beside the inputs, the live prices and the results keep in view while the inputs
        // scroll, down to the end of the inputs.
        readonly property real sideShift: {
            if (!twoColumns)
                return 0;
            const side = liveCard.height + content.spacing + Math.max(resultsLoader.height, placeholder.height);
            return Math.max(0, Math.min(page.contentY, content.height - side));
        }

        // Scrolls the page so the results stand just below the top bar (or as far as it goes).
        function revealResults() {
            const target = Math.min(resultsLoader.y - topBar.height - Theme.gapM, page.contentHeight - page.height);
            revealAnimation.to = Math.max(0, target);
            revealAnimation.restart();
        }

        Timer {
            id: revealLater
            interval: 0
            onTriggered: scaffold.revealResults()
        }
        NumberAnimation {
            id: revealAnimation
            target: scaffold.page
            property: "contentY"
            duration: Theme.settle
            easing.type: Easing.OutCubic
        }

        anchors.fill: parent
        page.objectName: "homePage"
        underBar: true
        // A field scrolled into view by the keyboard stays clear of the calculate bar (the
        // button on it is in view already).
        focusBottomInset: calculateBar.pinned && !calculateButton.activeFocus ? calculateBar.height + Theme.gapL : 0
        maxWidth: Theme.pageMaxWidth
        margin: Theme.pageMargin
        contentHeight: Math.max(content.y + content.height, resultsLoader.y + resultsLoader.height) + Theme.pageEndSpace

        leading: [
            CurrencySelector {
                objectName: "currencySelector"
                caption: homeState.currencyCaption
                tip: homeState.currencyTip
                unitText: homeState.unitText
                currencies: homeState.currencies
                onChosen: toman => homeState.switchCurrency(toman)
            }
        ]
        title: [
            Image {
                objectName: "logo"
                source: "image://asset/icon/tavlo_logo"
                height: Theme.logoSize
                width: Theme.logoSize
                sourceSize.height: Theme.logoSourceSize
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
        ]
        trailing: [
            CustomToggleSwitch {
                objectName: "themeToggle"
                value: Theme.dark
                firstIcon: "nightlight_round"
                secondIcon: "light_mode"
                firstName: homeState.lightThemeName
                secondName: homeState.darkThemeName
                activeThumbColor: Theme.moon
                firstIconColor: Theme.moon
                inactiveThumbColor: Theme.sun
                secondIconColor: Theme.sun
                onChanged: dark => ThemeProvider.setTheme(dark ? ThemeProvider.Dark : ThemeProvider.Light)
            }
        ]

        LivePriceCard {
            id: liveCard
            objectName: "livePriceCard"
            x: scaffold.endColumnX
            y: scaffold.contentTop + scaffold.sideShift
            width: scaffold.columnWidth
            opacity: content.opacity
            state: homeState
            blurSource: backdrop
            sourceOffset: scaffold.page.contentY
        }

        ColumnLayout {
            id: content
            objectName: "inputsColumn"
            x: scaffold.startColumnX
            y: scaffold.twoColumns ? scaffold.contentTop : liveCard.y + liveCard.height + spacing
            width: scaffold.columnWidth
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
                title: homeState.basisHeading
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.gapM
                Chip {
                    objectName: "newGoldButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: Theme.basisButtonHeight
                    text: homeState.newGoldBasisText
                    iconName: "verified"
                    busy: homeState.isLoadingNew
                    enabled: !busy
                    selected: homeState.selectedPriceType === HomeScreenState.NewGold
                    radius: Theme.radiusPill
                    glow: true
                    glowDrop: Theme.dropL
                    transition: Theme.settle
                    spinner.objectName: "spinner"
                    onClicked: homeState.updateReferencePrice(false)
                }
                Chip {
                    objectName: "usedGoldButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: Theme.basisButtonHeight
                    text: homeState.usedGoldBasisText
                    iconName: "recycling"
                    busy: homeState.isLoadingUsed
                    enabled: !busy
                    selected: homeState.selectedPriceType === HomeScreenState.UsedGold
                    radius: Theme.radiusPill
                    glow: true
                    glowDrop: Theme.dropL
                    transition: Theme.settle
                    spinner.objectName: "spinner"
                    onClicked: homeState.updateReferencePrice(true)
                }
            }

            PuritySelector {
                objectName: "puritySelector"
                state: homeState
                // Without a live price the purity cannot follow it, so the selector rests.
                enabled: !homeState.priceFetchFailed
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
                    mazaneh: homeState.isMazaneh
                    name: homeState.priceEntryName
                    gramText: homeState.gramEntryText
                    mazanehText: homeState.mazanehEntryText
                    onChosen: mazaneh => homeState.setPriceEntry(mazaneh)
                }
                GoldInputField {
                    objectName: "priceField"
                    Layout.row: priceRow.beside ? 0 : 1
                    Layout.column: 0
                    value: homeState.price
                    onUserEdited: text => homeState.price = text
                    label: homeState.priceLabel
                    unit: homeState.unitText
                    iconName: "payments"
                    onAccepted: homeState.calculate()
                }
            }
            // What a mazaneh gives, per gram.
            Text {
                objectName: "mazanehGramLine"
                Layout.fillWidth: true
                visible: text.length > 0
                text: homeState.mazanehGramText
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
                    visible: homeState.priceFetchFailed
                    name: "error_outline"
                    size: Theme.iconS
                    color: Theme.error
                }
                Text {
                    objectName: "priceHint"
                    Layout.fillWidth: true
                    text: homeState.priceHint
                    color: homeState.priceFetchFailed ? Theme.error : Theme.fadedText
                    font.pixelSize: homeState.priceFetchFailed ? Theme.fontBody : Theme.fontLabel
                    font.weight: homeState.priceFetchFailed ? Font.Bold : Font.Normal
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            OutlineButton {
                objectName: "karatConversionButton"
                Layout.fillWidth: true
                visible: homeState.priceFetchFailed
                strong: true
                text: homeState.conversionText
                iconName: "auto_awesome"
                fontSize: Theme.fontBodyLarge
                implicitHeight: Theme.stripHeight
                onClicked: homeState.showKaratConversionDialog()
            }
            Text {
                objectName: "conversionHint"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Layout.fillWidth: true
                visible: homeState.priceFetchFailed
                text: homeState.conversionHint
                color: Theme.fadedText
                font.pixelSize: Theme.fontLabel
                wrapMode: Text.Wrap
            }

            SectionHeader {
                title: homeState.goldHeading
            }
            GoldInputField {
                objectName: "weightField"
                value: homeState.weight
                onUserEdited: text => homeState.weight = text
                label: homeState.weightLabel
                unit: homeState.gramUnit
                iconName: "scale"
                onAccepted: homeState.calculate()
            }
            GoldInputField {
                objectName: "profitField"
                value: homeState.profit
                onUserEdited: text => homeState.profit = text
                label: homeState.profitLabel
                unit: homeState.percentUnit
                iconName: "storefront"
                onAccepted: homeState.calculate()
            }

            SectionHeader {
                title: homeState.wageHeading
            }
            WageTypeSwitch {
                objectName: "wageTypeSwitch"
                byAmount: homeState.isWageByAmount
                percentText: homeState.wagePercentChoice
                amountText: homeState.wageAmountChoice
                onChosen: byAmount => homeState.isWageByAmount = byAmount
            }
            GoldInputField {
                objectName: "wagePercentField"
                visible: !homeState.isWageByAmount
                value: homeState.wagePercent
                onUserEdited: text => homeState.wagePercent = text
                label: homeState.wagePercentLabel
                unit: homeState.percentUnit
                iconName: "handyman"
                onAccepted: homeState.calculate()
            }
            GoldInputField {
                objectName: "wageAmountField"
                visible: homeState.isWageByAmount
                value: homeState.wageAmount
                onUserEdited: text => homeState.wageAmount = text
                label: homeState.wageAmountLabel
                unit: homeState.unitText
                iconName: "construction"
                onAccepted: homeState.calculate()
            }
            GoldInputField {
                objectName: "taxField"
                value: homeState.tax
                onUserEdited: text => homeState.tax = text
                label: homeState.taxLabel
                unit: homeState.percentUnit
                iconName: "account_balance"
                onAccepted: homeState.calculate()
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
            readonly property real heldY: scaffold.page.contentY + scaffold.page.height - height - Theme.gapL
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
                text: homeState.calculateText
                tip: homeState.calculateTip
                radius: Theme.radiusCard
                fontSize: Theme.fontButton
                onClicked: homeState.calculate()
            }
        }

        // Where the results will show, until the first calculation.
        Rectangle {
            id: placeholder
            objectName: "resultsPlaceholder"
            visible: scaffold.twoColumns && !homeState.hasResults
            x: scaffold.endColumnX
            y: resultsLoader.y
            width: scaffold.columnWidth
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
                    text: homeState.resultsPlaceholder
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
            x: scaffold.endColumnX
            y: scaffold.twoColumns ? liveCard.y + liveCard.height + content.spacing : content.y + content.height + content.spacing
            width: scaffold.columnWidth
            opacity: content.opacity
        }
    }
}
