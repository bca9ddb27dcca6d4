import QtQuick
import QtQuick.Dialogs
import Tavlo.Core

// Asks where to save the price estimate as a PDF: the platform's file dialog, made only when
// the user asks for it, so its module is not loaded before then. Gone once answered.
FileDialog {
    id: dialog

    required property HomeScreenState state

    objectName: "pdfSaveDialog"
    title: state.pdfText
    fileMode: FileDialog.SaveFile
    nameFilters: [state.pdfFilter]
    defaultSuffix: state.pdfSuffix
    acceptLabel: state.saveText
    rejectLabel: state.cancelText
    currentFolder: state.estimateFolder()
    selectedFile: state.estimateFileProposal()
    onAccepted: {
        state.saveEstimatePdf(selectedFile);
        destroy();
    }
    onRejected: destroy()
}
