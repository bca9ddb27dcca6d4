import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// The estimate's ways out, on the state of one estimate: keep it in the history, copy it, save
// it as an A5 PDF or a receipt of the chosen width, and print it where the system can. Each
// asks the history to keep the estimate first; the banners say how that went.
ColumnLayout {
    id: bar

    required property EstimateOutputState output

    // The kit's save dialog, on the state of one save; the print dialog, named by file.
    function openSaveDialog(save: SaveFileState) {
        const dialog = Qt.createComponent("../../views/SaveFileDialog.qml").createObject(bar, {
                "saveState": save
            });
        dialog?.open();
    }
    function openPrintDialog() {
        const dialog = Qt.createComponent("PrintDialog.qml").createObject(bar, {
                "output": bar.output
            });
        dialog?.open();
    }

    objectName: "outputBar"
    Layout.fillWidth: true
    spacing: Theme.gapSm

    Connections {
        target: bar.output
        function onBannerRequested(text, kind, actions) {
            TopBanners.show(text, kind, actions);
        }
        function onSaveDialogRequested(save) {
            bar.openSaveDialog(save);
        }
        function onPrintDialogRequested() {
            bar.openPrintDialog();
        }
    }

    component BarButton: OutlineButton {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitWidth: contentWidth + 2 * Theme.gapM
    }

    SectionHeader {
        title: bar.output.heading
    }
    PrimaryButton {
        objectName: "keepButton"
        Layout.fillWidth: true
        text: bar.output.keepText
        tip: bar.output.keepTip
        radius: Theme.radiusCard
        busy: bar.output.busy
        enabled: bar.output.canOutput && !bar.output.isKept
        onClicked: bar.output.keep()
    }
    GridLayout {
        Layout.fillWidth: true
        columns: bar.width >= Theme.outputBarWideFrom ? 3 : 2
        columnSpacing: Theme.gapS
        rowSpacing: Theme.gapS
        BarButton {
            objectName: "copyButton"
            enabled: bar.output.canOutput
            text: bar.output.copyText
            tip: bar.output.copyTip
            iconName: "content_copy"
            onClicked: bar.output.copy()
        }
        BarButton {
            objectName: "pdfButton"
            enabled: bar.output.canOutput
            text: bar.output.pdfText
            tip: bar.output.pdfTip
            iconName: "picture_as_pdf"
            onClicked: bar.output.savePdf()
        }
        BarButton {
            objectName: "printButton"
            visible: bar.output.printAvailable
            Accessible.ignored: !visible
            text: bar.output.printText
            tip: bar.output.printTip
            iconName: "print"
            enabled: bar.output.canOutput && !bar.output.printing
            onClicked: bar.output.requestPrint()
        }
    }
    // The receipt, at the width remembered.
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.gapS
        BarButton {
            objectName: "receiptButton"
            enabled: bar.output.canOutput
            text: bar.output.receiptText
            tip: bar.output.receiptTip
            iconName: "receipt"
            onClicked: bar.output.saveReceipt()
        }
        Text {
            text: bar.output.receiptWidthCaption
            color: Theme.fadedText
            font.pixelSize: Theme.fontLabel
            Accessible.ignored: true
        }
        Chip {
            objectName: "receiptWidth0"
            text: bar.output.receiptWidths[0].label
            selected: bar.output.receiptWidth === 0
            onClicked: bar.output.receiptWidth = 0
        }
        Chip {
            objectName: "receiptWidth1"
            text: bar.output.receiptWidths[1].label
            selected: bar.output.receiptWidth === 1
            onClicked: bar.output.receiptWidth = 1
        }
    }
}
