import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// The shop settings: what the shop's estimates carry at the top (name, address, phone, logo)
// and how it takes old gold. The fields are kept together by the save button (Ctrl+S).
Item {
    id: screen

    readonly property alias shopState: shopState

    ShopSettingsState {
        id: shopState
        onBannerRequested: (text, kind) => bars.show(text, kind)
        // Named by file: the dialog is made only when a logo is chosen. None while the screen is
        // being torn down.
        onLogoDialogRequested: open => Qt.createComponent("../../views/OpenFileDialog.qml").createObject(screen, {
                    "openState": open
                })?.open()
    }

    BannerQueue {
        id: bars
        oneAtATime: true
    }

    Shortcut {
        sequence: "Ctrl+S"
        enabled: shopState.canSave
        onActivated: shopState.save()
    }

    PageScaffold {
        id: scaffold
        anchors.fill: parent
        page.objectName: "shopPage"
        bottomInset: barHost.room
        contentHeight: column.implicitHeight + 2 * Theme.gapXl

        ColumnLayout {
            id: column
            x: scaffold.sheetX
            y: Theme.gapS
            width: scaffold.sheetWidth
            spacing: 0

            PageHeader {
                objectName: "shopHeader"
                iconName: "storefront"
                title: shopState.title
                subtitle: shopState.intro
            }

            SectionHeader {
                Layout.topMargin: Theme.gapXxl
                title: shopState.shopHeading
            }
            LineField {
                objectName: "shopNameField"
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapL
                hint: shopState.nameLabel
                value: shopState.name
                onUserEdited: text => shopState.name = text
            }
            LineField {
                objectName: "shopAddressField"
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapL
                hint: shopState.addressLabel
                value: shopState.address
                onUserEdited: text => shopState.address = text
            }
            LineField {
                objectName: "shopPhoneField"
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapL
                hint: shopState.phoneLabel
                value: shopState.phone
                inputMethodHints: Qt.ImhDialableCharactersOnly
                onUserEdited: text => shopState.phone = text
            }

            SectionHeader {
                Layout.topMargin: Theme.gapXxl
                title: shopState.logoHeading
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapL
                spacing: Theme.gapL
                Rectangle {
                    implicitWidth: Theme.logoPreview
                    implicitHeight: Theme.logoPreview
                    radius: Theme.radiusChip
                    color: Theme.surface
                    border.color: Theme.hairline
                    border.width: Theme.strokeThin
                    Image {
                        objectName: "logoPreview"
                        anchors.fill: parent
                        anchors.margins: Theme.gapS
                        visible: shopState.hasLogo
                        source: shopState.logoUrl
                        sourceSize.width: Theme.logoPreview
                        sourceSize.height: Theme.logoPreview
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                        Accessible.role: Accessible.Graphic
                        Accessible.name: shopState.logoHeading
                        Accessible.ignored: !visible
                    }
                    Text {
                        anchors.centerIn: parent
                        width: parent.width - 2 * Theme.gapS
                        visible: !shopState.hasLogo
                        text: shopState.noLogoText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        color: Theme.fadedText
                        font.pixelSize: Theme.fontLabel
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        Accessible.ignored: !visible
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.gapS
                    OutlineButton {
                        objectName: "chooseLogoButton"
                        text: shopState.chooseLogoText
                        iconName: "image"
                        implicitWidth: contentWidth + 2 * Theme.gapL
                        onClicked: shopState.chooseLogo()
                    }
                    OutlineButton {
                        objectName: "removeLogoButton"
                        visible: shopState.hasLogo
                        flat: true
                        text: shopState.removeLogoText
                        iconName: "close"
                        implicitWidth: contentWidth + 2 * Theme.gapL
                        onClicked: shopState.removeLogo()
                    }
                    Text {
                        objectName: "logoNote"
                        Layout.fillWidth: true
                        text: shopState.logoNote
                        color: Theme.fadedText
                        font.pixelSize: Theme.fontLabel
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            SectionHeader {
                Layout.topMargin: Theme.gapXxl
                title: shopState.oldGoldHeading
            }
            GoldInputField {
                objectName: "deductionField"
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapL
                label: shopState.deductionLabel
                unit: shopState.percentUnit
                iconName: "recycling"
                value: shopState.deduction
                onUserEdited: text => shopState.deduction = text
            }
            Text {
                objectName: "deductionProblem"
                Layout.fillWidth: true
                visible: text.length > 0
                text: shopState.deductionProblem
                color: Theme.error
                font.pixelSize: Theme.fontLabel
                wrapMode: Text.Wrap
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
                Accessible.ignored: text.length === 0
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapL
                text: shopState.purityLabel
                color: Theme.softText
                font.pixelSize: Theme.fontBody
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            // The chips and the typed purity in one row, or the field under the chips where the
            // page is narrow.
            GridLayout {
                id: purityRow
                readonly property bool narrow: width < Theme.purityFieldBesideFrom
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapS
                columns: narrow ? 2 : 3
                columnSpacing: Theme.gapS
                rowSpacing: Theme.gapS
                Chip {
                    objectName: "purity750Chip"
                    Layout.fillWidth: purityRow.narrow
                    text: shopState.purityChoices[0].text
                    selected: shopState.purityChoice === 750
                    onClicked: shopState.choosePurity(750)
                }
                Chip {
                    objectName: "purity740Chip"
                    Layout.fillWidth: purityRow.narrow
                    text: shopState.purityChoices[1].text
                    selected: shopState.purityChoice === 740
                    onClicked: shopState.choosePurity(740)
                }
                GoldInputField {
                    objectName: "purityField"
                    Layout.fillWidth: true
                    Layout.columnSpan: purityRow.narrow ? 2 : 1
                    label: shopState.typedPurityLabel
                    unit: shopState.purityUnit
                    iconName: "verified"
                    value: shopState.purity
                    onUserEdited: text => shopState.purity = text
                }
            }
            Text {
                objectName: "purityProblem"
                Layout.fillWidth: true
                visible: text.length > 0
                text: shopState.purityProblem
                color: Theme.error
                font.pixelSize: Theme.fontLabel
                wrapMode: Text.Wrap
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
                Accessible.ignored: text.length === 0
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapXxl
                spacing: Theme.gapS
                PrimaryButton {
                    objectName: "saveShopButton"
                    Layout.fillWidth: true
                    enabled: shopState.canSave
                    text: shopState.saveText
                    ringRadius: radius
                    tip: shopState.saveTip
                    onClicked: shopState.save()
                }
                OutlineButton {
                    objectName: "revertShopButton"
                    visible: shopState.changed
                    text: shopState.revertText
                    implicitWidth: contentWidth + 2 * Theme.gapL
                    onClicked: shopState.revert()
                }
            }
        }
    }

    BottomMessageBar {
        id: barHost
        objectName: "messageBarHost"
        anchors.fill: parent
        queue: bars
    }
}
