import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Tavlo.Core

// Converts a known 18-karat price to another purity and applies it to the calculator.
// Each opening starts with two empty fields (the state empties them when it asks for one).
Dialog {
    id: dialog

    required property HomeScreenState state

    function apply() {
        if (state.applyKaratConversion())
            close();
    }

    objectName: "karatConversionDialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 32, 420)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Theme.gapXl
    title: "تبدیل عیار طلا"
    // The page sinks under black in both themes, and the dialog stands raised above it.
    T.Overlay.modal: Rectangle {
        color: Theme.scrim
    }
    // Named by its title even before a screen reader asks (the item is what it sees).
    Component.onCompleted: background.parent.Accessible.name = title
    background: RaisedSurface {
        radius: Theme.radiusDialog
    }

    header: Text {
        objectName: "dialogTitle"
        padding: Theme.gapXl
        bottomPadding: 0
        text: dialog.title
        color: Theme.textOnSurface
        font.pixelSize: Theme.fontTitle
        font.weight: Font.Bold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    // The dialog's own content, not a replaced contentItem, so its fields may carry ids.
    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.gapM
        Text {
            objectName: "dialogBody"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Layout.fillWidth: true
            text: "لطفاً قیمت طلای ۱۸ عیار (۷۵۰) و عیار مورد نظر خود را وارد کنید."
            color: Theme.fadedText
            font.pixelSize: Theme.fontLabel
            wrapMode: Text.Wrap
        }
        GoldInputField {
            id: priceField
            objectName: "karatPriceField"
            text: dialog.state.karatPrice
            onUserEdited: text => dialog.state.karatPrice = text
            label: "قیمت ۱۸ عیار (۷۵۰)"
            unit: dialog.state.unitText
            iconName: "payments"
            onAccepted: dialog.apply()
        }
        GoldInputField {
            objectName: "karatPurityField"
            text: dialog.state.karatPurity
            onUserEdited: text => dialog.state.karatPurity = text
            label: "عیار دلخواه"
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
        plainText: "انصراف"
        filledText: "تبدیل و اعمال"
        onPlainClicked: dialog.close()
        onFilledClicked: dialog.apply()
    }
}
