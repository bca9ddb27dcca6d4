import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavlo.Core

// The folder part of the app's file dialogs: up, home and Documents, the path, and what the
// folder holds (folders first, then the files of the dialog's kinds).
ColumnLayout {
    id: pane

    required property FolderBrowser browser
    // How the files of the dialog's kind are drawn in the list.
    // The row the keyboard is on in the list.
    readonly property alias currentIndex: list.currentIndex

    // The keyboard starts in the list.
    function focusList() {
        list.forceActiveFocus();
    }

    spacing: Theme.gapS

    // The places: up, home, Documents.
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.gapXs
        IconButton {
            objectName: "upButton"
            implicitWidth: Theme.chipHeight
            implicitHeight: Theme.chipHeight
            iconName: "arrow_upward"
            iconColor: Theme.primary
            tip: pane.browser.upText
            enabled: pane.browser.canGoUp
            opacity: enabled ? 1 : Theme.staleOpacity
            onClicked: pane.browser.goUp()
        }
        OutlineButton {
            objectName: "homeButton"
            text: pane.browser.homeText
            iconName: "home"
            implicitWidth: contentWidth + 2 * Theme.gapM
            onClicked: pane.browser.goHome()
        }
        OutlineButton {
            objectName: "documentsButton"
            visible: pane.browser.hasDocuments
            text: pane.browser.documentsText
            iconName: "description"
            implicitWidth: contentWidth + 2 * Theme.gapM
            onClicked: pane.browser.goDocuments()
        }
        Item {
            Layout.fillWidth: true
        }
    }
    Text {
        objectName: "folderPath"
        Layout.fillWidth: true
        text: pane.browser.folderText
        color: Theme.fadedText
        font.pixelSize: Theme.fontLabel
        // The path keeps its end, the folder shown, when it does not fit.
        elide: Text.ElideLeft
        horizontalAlignment: Text.AlignLeft
        Accessible.role: Accessible.StaticText
        Accessible.name: pane.browser.folderCaption
        // The path itself, without the marks that order it on screen.
        Accessible.description: pane.browser.folder
    }

    // What the folder holds.
    Rectangle {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: Theme.fileListMinHeight
        radius: Theme.radiusChip
        color: Theme.noFill
        border.width: Theme.strokeThin
        border.color: Theme.divider

        ListView {
            id: list
            objectName: "folderList"
            anchors.fill: parent
            anchors.margins: Theme.gapXs
            clip: true
            model: pane.browser.listing
            activeFocusOnTab: true
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.List
            Accessible.name: pane.browser.listName
            ScrollBar.vertical: ScrollBar {
                Accessible.name: AppInfo.scrollText
            }
            delegate: ListRow {
                required property int index
                required property string name
                required property bool isFolder
                required property string detailText
                required iconName
                width: ListView.view.width
                text: name
                detail: detailText
                // A PDF in the red of its kind, everything else in the primary colour.
                iconColor: iconName === "picture_as_pdf" ? Theme.error : Theme.primary
                onClicked: (ListView.view.model as FolderListing).choose(index)
            }
        }
        Text {
            objectName: "listingNote"
            anchors.centerIn: parent
            width: parent.width - 2 * Theme.gapL
            visible: text.length > 0
            text: pane.browser.listingNote
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.fadedText
            font.pixelSize: Theme.fontBody
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: text.length === 0
        }
    }
}
