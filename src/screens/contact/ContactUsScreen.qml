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
        // The page ends above a message bar while one shows, so it never covers the form.
        anchors.bottomMargin: barHost.room
        contentHeight: page.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            Accessible.name: "پیمایش صفحه"
        }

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
                color: "transparent"
                HeaderGradient {
                    anchors.fill: parent
                    radius: parent.radius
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
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "پشتیبانی و ارتباطات"
                        color: Theme.textOnSurface
                        font.pixelSize: Theme.fontHeadline
                        font.weight: Font.Black
                    }
                    Text {
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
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
                    FocusRing {
                        shown: websiteCard.visualFocus
                        cornerRadius: parent.radius
                    }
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
                        objectName: "formHeading"
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        Layout.fillWidth: true
                        text: "ارسال پیام به ما"
                        color: Theme.textOnSurface
                        font.pixelSize: Theme.fontTitle
                        font.weight: Font.Black
                    }
                    Text {
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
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
                    FocusRing {
                        shown: sendButton.visualFocus
                        cornerRadius: parent.radius
                    }
                }
                contentItem: Item {
                    implicitHeight: 24
                    Text {
                        objectName: "sendLabel"
                        anchors.centerIn: parent
                        visible: !formState.isSending
                        text: sendButton.text
                        // Dark on gold, white on green: the foreground of every filled button.
                        color: Theme.textOnPrimary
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
                            color: Theme.textOnPrimary
                        }
                    }
                }
                onClicked: formState.submitMessage()
                Accessible.name: text
                // Pressed by screen readers through this function; a Press handler as well
                // would list the button's Press action twice.
                function accessiblePressAction() {
                    if (sendButton.enabled)
                        sendButton.clicked();
                }
            }
        }
    }

    BottomMessageBar {
        id: barHost
        objectName: "messageBarHost"
        anchors.fill: parent
        z: 2
        queue: bars
        // The send button the user just pressed moves up out of the bar's way. Reckoned from the
        // room itself, since the page may not have shrunk yet.
        onRoomChanged: {
            if (room <= 0)
                return;
            const viewBottom = screen.height - room;
            const overlap = sendButton.mapToItem(screen, 0, sendButton.height).y + Theme.gapS - viewBottom;
            if (overlap > 0) {
                const maxY = Math.max(0, flickable.contentHeight - (viewBottom - flickable.y));
                flickable.contentY = Math.min(flickable.contentY + overlap, maxY);
            }
        }
    }
}
