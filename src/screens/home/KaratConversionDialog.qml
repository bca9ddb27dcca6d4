import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// Converts a known 18-karat price to another purity and applies it to the calculator.
// Each opening starts with two empty fields (the state empties them when it asks for one).
ModalDialog {
    id: dialog

    required property HomeScreenState state

    function apply() {
        if (state.applyKaratConversion())
            close();
    }

    objectName: "karatConversionDialog"
    width: Math.min(parent.width - 2 * Theme.pageMargin, Theme.dialogWidth)
    title: state.conversionText

    // The dialog's own content, not a replaced contentItem, so its fields may carry ids.
    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.gapM
        Text {
            objectName: "dialogBody"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Layout.fillWidth: true
            text: dialog.state.karatIntro
            color: Theme.fadedText
            font.pixelSize: Theme.fontLabel
            wrapMode: Text.Wrap
        }
        GoldInputField {
            id: priceField
            objectName: "karatPriceField"
            value: dialog.state.karatPrice
            onUserEdited: text => dialog.state.karatPrice = text
            label: dialog.state.karatPriceLabel
            unit: dialog.state.unitText
            iconName: "payments"
            onAccepted: dialog.apply()
        }
        GoldInputField {
            objectName: "karatPurityField"
            value: dialog.state.karatPurity
            onUserEdited: text => dialog.state.karatPurity = text
            label: dialog.state.customPurityLabel
            unit: dialog.state.purityUnit
            iconName: "auto_awesome"
            onAccepted: dialog.apply()
        }
    }
    // The user came to type a price: the keyboard goes straight to it.
    onOpened: priceField.input.forceActiveFocus()
    // Made for one opening: it goes once closed, and its texts with it.
    onClosed: destroy()

    footer: DialogButtons {
        plainText: dialog.state.cancelText
        filledText: dialog.state.convertText
        onPlainClicked: dialog.close()
        onFilledClicked: dialog.apply()
    }
}
