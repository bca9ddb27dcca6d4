import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// The live prices of new and used gold, in a frosted frame at the top of the screen, and under
// it when the price was set.
ColumnLayout {
    id: card

    required property HomeScreenState state
    // While fetches fail before any price came: the last one received, marked stale.
    readonly property LastPriceOffer offer: state.lastPrice
    property alias blurSource: glass.blurSource
    property alias sourceOffset: glass.sourceOffset

    Layout.fillWidth: true
    spacing: Theme.gapXs

    component LivePriceItem: ColumnLayout {
        id: item
        property string caption
        property string valueText
        property string unit
        // The figure as a screen reader says it: with the mark's words.
        property string spokenText
        property int mark: HomeScreenState.Clear
        spacing: Theme.gapXs
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: item.caption
            color: Theme.fadedText
            font.pixelSize: Theme.fontLabel
        }
        // An old price is dimmed with a warning beside it; no price after a failure has the
        // error mark beside its "...", so neither reads as a fresh price or as loading.
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: Theme.gapXs
            Text {
                objectName: "priceValue"
                text: item.valueText
                color: item.mark === HomeScreenState.Clear ? Theme.primary : Theme.fadedText
                font.pixelSize: Theme.fontFigure
                font.weight: Font.Bold
                Accessible.name: item.caption
                Accessible.description: item.spokenText
            }
            Icon {
                objectName: "priceMark"
                visible: item.mark !== HomeScreenState.Clear
                name: item.mark === HomeScreenState.Failed ? "error_outline" : "warning_amber"
                size: Theme.iconS
                color: item.mark === HomeScreenState.Failed ? Theme.error : Theme.warning
            }
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: item.unit
            color: Theme.fadedText
            font.pixelSize: Theme.fontCaption
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    GlassContainer {
        id: glass
        Layout.fillWidth: true

        RowLayout {
            width: parent.width
            LivePriceItem {
                objectName: "newGoldItem"
                caption: card.state.newGoldCaption
                valueText: card.offer.shown ? card.offer.newGoldText : card.state.newGoldPriceText
                spokenText: card.offer.shown ? card.offer.newGoldSpoken : card.state.newGoldPriceSpoken
                mark: card.offer.shown ? HomeScreenState.Stale : card.state.liveMark
                unit: card.state.unitText
            }
            Item {
                Layout.fillWidth: true
            }
            Rectangle {
                implicitWidth: Theme.strokeThin
                Layout.fillHeight: true
                color: Theme.divider
            }
            Item {
                Layout.fillWidth: true
            }
            LivePriceItem {
                objectName: "usedGoldItem"
                caption: card.state.usedGoldCaption
                valueText: card.offer.shown ? card.offer.usedGoldText : card.state.usedGoldPriceText
                spokenText: card.offer.shown ? card.offer.usedGoldSpoken : card.state.usedGoldPriceSpoken
                mark: card.offer.shown ? HomeScreenState.Stale : card.state.liveMark
                unit: card.state.unitText
            }
        }
    }

    // Small and faded while the price is fresh; in the warning colour once it is over an hour
    // old. Absent while there is no time to show.
    Text {
        objectName: "priceTimeLine"
        Layout.fillWidth: true
        visible: text.length > 0
        text: card.offer.shown ? card.offer.timeText : card.state.priceTimeText
        color: card.offer.shown || card.state.priceTimeStale ? Theme.warning : Theme.fadedText
        font.pixelSize: Theme.fontCaption
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // The last price goes in the price field only on the user's word.
    OutlineButton {
        objectName: "useLastPriceButton"
        Layout.alignment: Qt.AlignHCenter
        visible: card.offer.shown
        text: card.offer.actionText
        tip: card.offer.actionTip
        iconName: "history"
        implicitWidth: contentWidth + 2 * Theme.gapL
        onClicked: card.state.useLastPrice()
    }
}
