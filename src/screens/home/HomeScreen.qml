import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// The calculator. Its state lives exactly as long as this screen.
Item {
    id: screen

    readonly property HomeScreenState state: homeState

    // Dialogs are named by file, so none is loaded before it is first asked for.
    function openDialog(file: string) {
        const dialog = Qt.createComponent(file).createObject(screen, { state: homeState });
        // None while the screen is being torn down.
        dialog?.open();
    }

    HomeScreenState {
        id: homeState
    }

    Connections {
        target: homeState
        function onResultsChanged() {
            if (homeState.hasResults && !resultsLoader.item)
                resultsLoader.setSource("ResultsPanel.qml", { state: homeState });
        }
        function onNotificationRequested(message: string, isError: bool) {
            NotificationCenter.showTop(message, isError);
        }
        function onUnlockPurityDialogRequested() {
            screen.openDialog("UnlockPurityDialog.qml");
        }
        function onKaratConversionDialogRequested() {
            screen.openDialog("KaratConversionDialog.qml");
        }
        function onEstimatePdfDialogRequested() {
            screen.openDialog("PdfSaveDialog.qml");
        }
    }

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        onActivated: homeState.calculate()
    }
    Shortcut {
        sequence: "F5"
        onActivated: homeState.refreshReferencePrice()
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
                    GradientStop { position: 0; color: Theme.backdropTop }
                    GradientStop { position: 1; color: Theme.backdropBottom }
                }
            }
        }
    }

    // From a desktop width on, the inputs stand on the start side and the live prices with
    // the results beside them, so a result shows next to what produced it. The sheet never
    // grows past its maximum width; it centres in a wider window.
    readonly property bool twoColumns: width >= Theme.twoColumnsFrom
    readonly property real sheetWidth: Math.min(width - 2 * Theme.pageMargin, Theme.pageMaxWidth)
    readonly property real columnWidth: twoColumns ? (sheetWidth - Theme.columnGap) / 2 : sheetWidth
    readonly property real sheetX: (width - sheetWidth) / 2
    // One column: both are the sheet's edge. Two: the start side is the right, in Persian.
    readonly property real startColumnX: LayoutMirroring.enabled ? sheetX + sheetWidth - columnWidth : sheetX
    readonly property real endColumnX: LayoutMirroring.enabled ? sheetX : sheetX + sheetWidth - columnWidth

    Flickable {
        id: page
        objectName: "homePage"
        anchors.fill: parent
        contentHeight: Math.max(content.y + content.height, resultsLoader.y + resultsLoader.height) + 36
        boundsBehavior: Flickable.StopAtBounds

        // Beside the inputs, the live prices and the results keep in view while the inputs
        // scroll, down to the end of the inputs.
        readonly property real sideShift: {
            if (!screen.twoColumns)
                return 0;
            const side = liveCard.height + content.spacing + Math.max(resultsLoader.height, placeholder.height);
            return Math.max(0, Math.min(contentY, content.height - side));
        }

        LivePriceCard {
            id: liveCard
            objectName: "livePriceCard"
            x: screen.endColumnX
            y: topBar.height + 4 + page.sideShift
            width: screen.columnWidth
            opacity: content.opacity
            state: homeState
            blurSource: backdrop
            sourceOffset: page.contentY
        }

        ColumnLayout {
            id: content
            objectName: "inputsColumn"
            x: screen.startColumnX
            y: screen.twoColumns ? topBar.height + 4 : liveCard.y + liveCard.height + spacing
            width: screen.columnWidth
            spacing: 14

            // The content fades in once, over 800 ms on the standard ease-out curve.
            NumberAnimation on opacity {
                from: 0
                to: 1
                duration: Theme.fadeIn
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.0, 0.0, 0.58, 1.0, 1.0, 1.0]
            }

            SectionHeader {
                title: "انتخاب مبنای قیمت"
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.gapM
                PriceBasisButton {
                    objectName: "newGoldButton"
                    text: "قیمت طلای نو"
                    iconName: "verified"
                    busy: homeState.isLoadingNew
                    selected: homeState.selectedPriceType === HomeScreenState.NewGold
                    onClicked: homeState.updateReferencePrice(false)
                }
                PriceBasisButton {
                    objectName: "usedGoldButton"
                    text: "قیمت طلای کارکرده"
                    iconName: "recycling"
                    busy: homeState.isLoadingUsed
                    selected: homeState.selectedPriceType === HomeScreenState.UsedGold
                    onClicked: homeState.updateReferencePrice(true)
                }
            }

            PuritySelector {
                objectName: "puritySelector"
                state: homeState
                // Without a live price the purity cannot follow it, so the selector rests.
                enabled: !homeState.priceFetchFailed
                opacity: homeState.priceFetchFailed ? Theme.staleOpacity : 1
            }

            GoldInputField {
                objectName: "priceField"
                text: homeState.price
                label: "فی طلا"
                unit: homeState.unitText
                iconName: "payments"
                onAccepted: homeState.calculate()
                onUserEdited: text => homeState.price = text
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
                    size: 20
                    color: Theme.error
                }
                Text {
                    objectName: "priceHint"
                    Layout.fillWidth: true
                    text: homeState.priceFetchFailed
                          ? "خطا در دریافت قیمت. لطفاً قیمت را دستی وارد کنید یا از دکمه تبدیل عیار استفاده کنید."
                          : "شما میتوانید قیمت دلخواه خود را نیز در این بخش وارد کنید"
                    color: homeState.priceFetchFailed ? Theme.error : Theme.fadedText
                    font.pixelSize: homeState.priceFetchFailed ? Theme.fontBody : Theme.fontLabel
                    font.weight: homeState.priceFetchFailed ? Font.Bold : Font.Normal
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            PlainButton {
                id: conversionButton
                objectName: "karatConversionButton"
                Layout.fillWidth: true
                visible: homeState.priceFetchFailed
                text: "تبدیل عیار طلا"
                implicitHeight: 52
                Rectangle {
                    anchors.fill: parent
                    radius: Theme.radiusButton
                    color: conversionButton.down ? Theme.primaryTint : "transparent"
                    border.color: Theme.primary
                    border.width: 1.5
                }
                Row {
                    anchors.centerIn: parent
                    spacing: Theme.gapS
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "auto_awesome"
                        size: 20
                        color: Theme.primary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: conversionButton.text
                        color: Theme.primary
                        font.pixelSize: Theme.fontBodyLarge
                        font.weight: Font.Black
                    }
                }
                onClicked: homeState.showKaratConversionDialog()
            }
            Text {
                objectName: "conversionHint"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Layout.fillWidth: true
                visible: homeState.priceFetchFailed
                text: "اگر نیاز به تبدیل عیار دارید از این دکمه استفاده کنید. در غیر این صورت اگر قیمت مورد نظر را میدانید، مستقیماً در فیلد فی طلا وارد کنید."
                color: Theme.fadedText
                font.pixelSize: Theme.fontLabel
                wrapMode: Text.Wrap
            }

            SectionHeader {
                title: "مشخصات طلا"
            }
            GoldInputField {
                objectName: "weightField"
                text: homeState.weight
                onUserEdited: text => homeState.weight = text
                label: "وزن طلا"
                unit: homeState.gramUnit
                iconName: "scale"
                onAccepted: homeState.calculate()
            }
            GoldInputField {
                objectName: "profitField"
                text: homeState.profit
                onUserEdited: text => homeState.profit = text
                label: "درصد تکفروشی"
                unit: homeState.percentUnit
                iconName: "storefront"
                onAccepted: homeState.calculate()
            }

            SectionHeader {
                title: "تنظیمات اجرت"
            }
            WageTypeSwitch {
                objectName: "wageTypeSwitch"
                byAmount: homeState.isWageByAmount
                onChosen: byAmount => homeState.isWageByAmount = byAmount
            }
            GoldInputField {
                objectName: "wagePercentField"
                visible: !homeState.isWageByAmount
                text: homeState.wagePercent
                onUserEdited: text => homeState.wagePercent = text
                label: "اجرت درصدی"
                unit: homeState.percentUnit
                iconName: "handyman"
                onAccepted: homeState.calculate()
            }
            GoldInputField {
                objectName: "wageAmountField"
                visible: homeState.isWageByAmount
                text: homeState.wageAmount
                onUserEdited: text => homeState.wageAmount = text
                label: homeState.wageAmountLabel
                unit: homeState.unitText
                iconName: "construction"
                onAccepted: homeState.calculate()
            }
            GoldInputField {
                objectName: "taxField"
                text: homeState.tax
                onUserEdited: text => homeState.tax = text
                label: "مالیات"
                unit: homeState.percentUnit
                iconName: "account_balance"
                onAccepted: homeState.calculate()
            }

            PlainButton {
                id: calculateButton
                objectName: "calculateButton"
                Layout.fillWidth: true
                Layout.topMargin: 6
                implicitHeight: 56
                text: "محاسبه نهایی"
                tip: "محاسبه نهایی (Ctrl+Enter)"
                Rectangle {
                    anchors.fill: parent
                    radius: Theme.radiusCard
                    color: calculateButton.down ? Theme.primaryPressed : Theme.primary
                }
                Text {
                    anchors.centerIn: parent
                    text: calculateButton.text
                    color: Theme.textOnPrimary
                    font.pixelSize: Theme.fontButton
                    font.weight: Font.Bold
                }
                onClicked: homeState.calculate()
            }
        }

        // Where the results will show, until the first calculation.
        Rectangle {
            id: placeholder
            objectName: "resultsPlaceholder"
            visible: screen.twoColumns && !homeState.hasResults
            x: screen.endColumnX
            y: resultsLoader.y
            width: screen.columnWidth
            height: visible ? placeholderRow.implicitHeight + 2 * Theme.gapXxl : 0
            opacity: content.opacity
            radius: Theme.radiusPanel
            color: "transparent"
            border.color: Theme.divider
            border.width: 1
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
                    text: "نتیجه محاسبه اینجا نمایش داده می‌شود. مشخصات طلا را وارد کنید و «محاسبه نهایی» را بزنید."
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
            x: screen.endColumnX
            y: screen.twoColumns ? liveCard.y + liveCard.height + content.spacing
                                 : content.y + content.height + content.spacing
            width: screen.columnWidth
            opacity: content.opacity
        }
    }

    FocusScroller {
        flickable: page
        topInset: topBar.height
    }

    LateLoader {
        lateSource: "../views/PageScrollBar.qml"
        lateProperties: ({ flickable: page })
    }

    ScreenTopBar {
        id: topBar
        width: parent.width
        raised: page.contentY > 0
        leading: [
            CurrencySelector {
                objectName: "currencySelector"
                unitText: homeState.unitText
                currencies: homeState.currencies
                onChosen: toman => homeState.switchCurrency(toman)
            }
        ]
        title: [
            Image {
                objectName: "logo"
                source: "qrc:/assets/icon/tavlo_logo.png"
                height: 48
                width: 48
                sourceSize.height: 96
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
                firstName: "حالت روشن"
                secondName: "حالت تیره"
                width: 70
                height: 36
                activeThumbColor: Theme.moon
                firstIconColor: Theme.moon
                inactiveThumbColor: Theme.sun
                secondIconColor: Theme.sun
                onChanged: dark => ThemeProvider.setTheme(dark ? ThemeProvider.Dark : ThemeProvider.Light)
            }
        ]
    }
}
