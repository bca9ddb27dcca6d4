import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// Chooses the layout and the printer, then prints: the estimate is kept in the history first.
// The printers are CUPS', the default one first and chosen. Made for one print, gone once
// closed.
ModalDialog {
    id: dialog

    required property EstimateOutputState output

    objectName: "printDialog"
    title: output.printTitle
    width: Math.min(parent.width - 2 * Theme.pageMargin, Theme.dialogWidth)

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.gapS

        Text {
            text: dialog.output.layoutCaption
            color: Theme.textOnSurface
            font.pixelSize: Theme.fontBody
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Flow {
            Layout.fillWidth: true
            spacing: Theme.gapS
            // The three layouts, named one by one, as the linter of Qt 6.4 lets no delegate reach
            // the dialog.
            Chip {
                objectName: "layoutChip0"
                text: dialog.output.printLayouts[0].label
                selected: dialog.output.printLayout === 0
                onClicked: dialog.output.printLayout = 0
            }
            Chip {
                objectName: "layoutChip1"
                text: dialog.output.printLayouts[1].label
                selected: dialog.output.printLayout === 1
                onClicked: dialog.output.printLayout = 1
            }
            Chip {
                objectName: "layoutChip2"
                text: dialog.output.printLayouts[2].label
                selected: dialog.output.printLayout === 2
                onClicked: dialog.output.printLayout = 2
            }
        }
        Text {
            Layout.topMargin: Theme.gapS
            text: dialog.output.printerCaption
            color: Theme.textOnSurface
            font.pixelSize: Theme.fontBody
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            visible: dialog.output.printersLoading
            text: dialog.output.printersLoadingText
            color: Theme.fadedText
            font.pixelSize: Theme.fontLabel
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !visible
        }
        ListView {
            id: printers
            objectName: "printerList"
            visible: !dialog.output.printersLoading
            Layout.fillWidth: true
            implicitHeight: Math.min(contentHeight, Theme.listRowHeight * 4)
            clip: true
            model: dialog.output.printers
            currentIndex: dialog.output.printer
            activeFocusOnTab: true
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.List
            Accessible.name: dialog.output.printerCaption
            onCurrentIndexChanged: dialog.output.printer = currentIndex
            delegate: ListRow {
                required property int index
                required property string modelData
                width: ListView.view.width
                text: modelData
                iconName: ListView.isCurrentItem ? "check" : "print"
                Accessible.role: Accessible.RadioButton
                Accessible.checkable: true
                Accessible.checked: ListView.isCurrentItem
                onClicked: ListView.view.currentIndex = index
            }
        }
    }

    footer: DialogButtons {
        id: answers
        plainText: dialog.output.cancelText
        filledText: dialog.output.printConfirmText
        filledEnabled: !dialog.output.printersLoading && dialog.output.canOutput
        onPlainClicked: dialog.close()
        onFilledClicked: {
            dialog.output.print();
            dialog.close();
        }
    }
    onOpened: answers.filledButton.forceActiveFocus()
    onClosed: destroy()
}
