import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavlo.Core

// The contact page: the website card and the message form. Its state is made here, so
// leaving the page ends the form, its pending work and its bars.
Item {
    id: screen

    readonly property alias contactState: formState

    ContactUsScreenState {
        id: formState
        onMessageRequested: (text, kind) => bars.show(text, kind)
    }

    MessageBarQueue {
        id: bars
    }

    ScreenTopBar {
        id: topBar
        anchors.top: parent.top
        width: parent.width
        raised: flickable.contentY > 0
        z: 1
    }

    FocusScroller {
        flickable: flickable
    }

    Flickable {
        id: flickable
        objectName: "contactPage"
        anchors.fill: parent
        anchors.topMargin: topBar.height
        contentHeight: page.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: page
            // One column at a readable width, centred in a wide window.
            x: (parent.width - width) / 2
            y: 8
            width: Math.min(parent.width - 40, Theme.readingMaxWidth)
            // Gaps are each item's top margin, so the trap field takes no room at all.
            spacing: 0

            Rectangle {
                objectName: "contactHeader"
                Layout.fillWidth: true
                implicitHeight: headerColumn.implicitHeight + 48
                radius: Theme.radiusDialog
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.primaryTint }
                    GradientStop { position: 1; color: Theme.primaryWhisper }
                }
                Column {
                    id: headerColumn
                    anchors.centerIn: parent
                    spacing: Theme.gapS
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 80
                        height: 80
                        radius: width / 2
                        color: Theme.primaryHalo
                        Icon {
                            anchors.centerIn: parent
                            name: "support_agent"
                            size: 40
                            color: Theme.primary
                        }
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "پشتیبانی و ارتباطات"
                        color: Theme.textOnSurface
                        font.pixelSize: Theme.fontHeadline
                        font.weight: Font.Black
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "ما در تمام مراحل همراه شما هستیم"
                        color: Theme.fadedText
                        font.pixelSize: Theme.fontNote
                    }
                }
            }

            ItemDelegate {
                id: websiteCard
                objectName: "websiteCard"
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapXxl
                padding: Theme.gapL
                text: "وبسایت"
                background: Rectangle {
                    radius: Theme.radiusCard
                    color: websiteCard.down ? Theme.primaryVeil : Theme.surface
                    border.color: Theme.hairline
                    border.width: 1
                }
                contentItem: RowLayout {
                    spacing: Theme.gapL
                    Rectangle {
                        implicitWidth: 48
                        implicitHeight: 48
                        radius: Theme.radiusChip
                        color: Theme.primaryTile
                        Icon {
                            anchors.centerIn: parent
                            name: "language"
                            color: Theme.primary
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: websiteCard.text
                            color: Theme.fadedText
                            font.pixelSize: Theme.fontLabel
                        }
                        Text {
                            objectName: "websiteDomain"
                            Layout.fillWidth: true
                            text: formState.websiteDomain
                            // A Latin name would align left by itself; keep it under its caption.
                            horizontalAlignment: Text.AlignLeft
                            color: Theme.textOnSurface
                            font.pixelSize: Theme.fontBodyLarge
                            font.weight: Font.Bold
                            elide: Text.ElideRight
                        }
                    }
                }
                onClicked: {
                    const address = formState.websiteAddress;
                    if (UrlOpener.canOpen(address))
                        UrlOpener.open(address);
                }
                Accessible.name: text
                Accessible.description: formState.websiteDomain
                Accessible.onPressAction: clicked()
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 32
                spacing: Theme.gapM
                Rectangle {
                    Layout.fillHeight: true
                    implicitWidth: 4
                    radius: Theme.radiusBar
                    color: Theme.primary
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.gapXs
                    Text {
                        Layout.fillWidth: true
                        text: "ارسال پیام به ما"
                        color: Theme.textOnSurface
                        font.pixelSize: Theme.fontTitle
                        font.weight: Font.Black
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "ما مشتاق شنیدن نظرات و پیشنهادات شما هستیم"
                        color: Theme.fadedText
                        font.pixelSize: Theme.fontNote
                        wrapMode: Text.Wrap
                    }
                }
            }

            ContactTextField {
                objectName: "nameField"
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapXxl
                text: formState.name
                onTextEdited: formState.name = text
                hint: "نام و نام خانوادگی"
            }

            ContactTextField {
                objectName: "emailField"
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapL
                text: formState.email
                onTextEdited: formState.email = text
                hint: "ایمیل"
                inputMethodHints: Qt.ImhEmailCharactersOnly
            }

            ContactMessageField {
                objectName: "messageField"
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapL
                form: formState
                hint: "پیام شما"
                lines: 5
            }

            // A trap for form fillers: no size, fully transparent, otherwise a field like the
            // others, so automated fillers find it and fill it. People never reach it: it takes
            // no keyboard focus and screen readers do not offer it.
            Item {
                Layout.preferredWidth: 0
                Layout.preferredHeight: 0
                implicitWidth: 0
                implicitHeight: 0
                clip: true
                ContactTextField {
                    objectName: "honeypotField"
                    anchors.fill: parent
                    opacity: 0
                    activeFocusOnTab: false
                    Accessible.ignored: true
                    text: formState.honeypot
                    onTextEdited: formState.honeypot = text
                    hint: "Leave this empty"
                }
            }

            AbstractButton {
                id: sendButton
                objectName: "sendButton"
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapXxl
                implicitHeight: 56
                enabled: !formState.isSending
                text: "ارسال پیام"
                background: Rectangle {
                    radius: Theme.radiusButton
                    color: sendButton.enabled ? Theme.primary : Theme.primaryDisabled
                }
                contentItem: Item {
                    implicitHeight: 24
                    Text {
                        anchors.centerIn: parent
                        visible: !formState.isSending
                        text: sendButton.text
                        color: Theme.onAccent
                        font.pixelSize: Theme.fontSubtitle
                        font.weight: Font.Bold
                    }
                    Loader {
                        objectName: "sendSpinner"
                        anchors.centerIn: parent
                        visible: formState.isSending
                        active: visible
                        sourceComponent: Spinner {
                            width: 26
                            height: 26
                            color: Theme.onAccent
                        }
                    }
                }
                onClicked: formState.submitMessage()
                Accessible.name: text
                Accessible.onPressAction: clicked()
            }
        }
    }

    BottomMessageBar {
        objectName: "messageBarHost"
        anchors.fill: parent
        z: 2
        queue: bars
    }
}
