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
        onBannerRequested: (text, kind) => bars.show(text, kind)
    }

    BannerQueue {
        id: bars
        oneAtATime: true
    }

    PageScaffold {
        id: scaffold
        anchors.fill: parent
        page.objectName: "contactPage"
        // The page ends above a message bar while one shows, so it never covers the form.
        bottomInset: barHost.room
        contentHeight: column.implicitHeight + 2 * Theme.gapXl

        ColumnLayout {
            id: column
            // One column at a readable width, centred in a wide window.
            x: scaffold.sheetX
            y: Theme.gapS
            width: scaffold.sheetWidth
            // Gaps are each item's top margin, so the trap field takes no room at all.
            spacing: 0

            PageHeader {
                objectName: "contactHeader"
                iconName: "support_agent"
                title: formState.headerTitle
                subtitle: formState.headerSubtitle
            }

            ItemDelegate {
                id: websiteCard
                objectName: "websiteCard"
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapXxl
                padding: Theme.gapL
                text: formState.websiteCaption
                // A Tab stop like every control; Enter opens it as Space does.
                focusPolicy: Qt.StrongFocus
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                background: Rectangle {
                    radius: Theme.radiusCard
                    color: websiteCard.down ? Theme.primaryVeil : Theme.surface
                    border.color: Theme.hairline
                    border.width: Theme.strokeThin
                    FocusRing {
                        shown: websiteCard.visualFocus
                        cornerRadius: parent.radius
                    }
                }
                contentItem: RowLayout {
                    spacing: Theme.gapL
                    Rectangle {
                        implicitWidth: Theme.iconTileLarge
                        implicitHeight: Theme.iconTileLarge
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
                        spacing: Theme.gapXxs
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
                // Nothing to open it with is said in a banner.
                onClicked: UrlOpener.open(formState.websiteAddress)
                Accessible.name: text
                Accessible.description: formState.websiteDomain
                // A list row has no Press of its own: the handler both offers and does it.
                Accessible.onPressAction: clicked()
            }

            SectionHeader {
                large: true
                Layout.topMargin: Theme.gapXxxl
                title: formState.formHeading
                subtitle: formState.formSubtitle
                titleItem.objectName: "formHeading"
            }

            LineField {
                objectName: "nameField"
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapXxl
                value: formState.name
                onUserEdited: text => formState.name = text
                hint: formState.nameHint
            }

            LineField {
                objectName: "emailField"
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapL
                value: formState.email
                onUserEdited: text => formState.email = text
                hint: formState.emailHint
                inputMethodHints: Qt.ImhEmailCharactersOnly
            }

            MultiLineField {
                objectName: "messageField"
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapL
                value: formState.message
                onUserEdited: text => formState.message = text
                hint: formState.messageHint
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
                LineField {
                    objectName: "honeypotField"
                    anchors.fill: parent
                    opacity: 0
                    activeFocusOnTab: false
                    Accessible.ignored: true
                    value: formState.honeypot
                    onUserEdited: text => formState.honeypot = text
                    hint: formState.honeypotHint
                }
            }

            PrimaryButton {
                id: sendButton
                objectName: "sendButton"
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapXxl
                enabled: !formState.isSending
                busy: formState.isSending
                text: formState.sendText
                ringRadius: radius
                label.objectName: "sendLabel"
                spinner.objectName: "sendSpinner"
                onClicked: formState.submitMessage()
            }
        }
    }

    BottomMessageBar {
        id: barHost
        objectName: "messageBarHost"
        anchors.fill: parent
        queue: bars
        // The send button the user just pressed moves up out of the bar's way. Reckoned from the
        // room itself, since the page may not have shrunk yet.
        onRoomChanged: {
            if (room <= 0)
                return;
            const viewBottom = screen.height - room;
            const overlap = sendButton.mapToItem(screen, 0, sendButton.height).y + Theme.gapS - viewBottom;
            if (overlap > 0) {
                const page = scaffold.page;
                const maxY = Math.max(0, page.contentHeight - (viewBottom - page.y));
                page.contentY = Math.min(page.contentY + overlap, maxY);
            }
        }
    }
}
