import QtQuick
import Tavlo
import Tavlo.Core

// The calculator. Its state lives exactly as long as this screen, and holds every word and
// figure it shows.
Item {
    id: screen

    readonly property HomeScreenState state: homeState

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
        // The page's own colour is the window's, which is drawn beneath without a shape.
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

        anchors.fill: parent
        page.objectName: "homePage"
        underBar: true
        maxWidth: Theme.pageMaxWidth
        margin: Theme.pageMargin
        // Set by the body, once it is made.
        contentHeight: 0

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

        // Everything below the top bar fades in from fully transparent, so the first frame looks
        // the same without it: it is made once that frame is on screen.
        LateLoader {
            id: bodyLoader
            objectName: "homeBody"
            lateSource: Qt.resolvedUrl("HomeBody.qml")
            lateProperties: ({
                    "state": homeState,
                    "scaffold": scaffold,
                    "backdrop": backdrop
                })
        }
    }
}
