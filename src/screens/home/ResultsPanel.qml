import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// The last calculation's breakdown in the display currency, with the inputs it came from;
// takes no space while there is none. Once an input moves it is stale: it says so at its top,
// its figures lose their colour, and its copy and PDF wait for the next calculation.
Rectangle {
    id: panel

    required property HomeScreenState state
    readonly property bool stale: state.resultsStale

    objectName: "resultsPanel"
    visible: state.hasResults
    implicitHeight: visible ? column.implicitHeight + 2 * Theme.gapXl : 0
    radius: Theme.radiusPanel
    color: Theme.surface
    border.color: Theme.outline
    border.width: Theme.strokeThin

    component ResultRow: ColumnLayout {
        id: row
        property string label
        property string valueText
        property bool stale
        Layout.fillWidth: true
        spacing: Theme.gapSm
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: row.label
                color: Theme.fadedText
                font.pixelSize: Theme.fontBody
            }
            Text {
                objectName: "value"
                text: row.valueText
                color: row.stale ? Theme.fadedText : Theme.textOnSurface
                font.pixelSize: Theme.fontBody
                font.weight: Font.Bold
                Accessible.name: row.label
                Accessible.description: text
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Theme.strokeThin
            color: Theme.hairline
        }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: Theme.gapXl
        spacing: Theme.gapSm

        RowLayout {
            objectName: "staleNote"
            Layout.fillWidth: true
            Layout.bottomMargin: Theme.gapXs
            visible: panel.stale
            spacing: Theme.gapS
            Icon {
                Layout.alignment: Qt.AlignTop
                name: "warning_amber"
                size: Theme.iconS
                color: Theme.warning
            }
            Text {
                objectName: "staleText"
                Layout.fillWidth: true
                text: panel.state.staleResultsText
                color: Theme.warning
                font.pixelSize: Theme.fontBody
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        ResultRow {
            objectName: "laborPerGramRow"
            stale: panel.stale
            label: panel.state.laborPerGramLabel
            valueText: panel.state.laborPerGramText
        }
        ResultRow {
            objectName: "taxPerGramRow"
            stale: panel.stale
            label: panel.state.taxPerGramLabel
            valueText: panel.state.taxPerGramText
        }
        ResultRow {
            objectName: "totalWithoutTaxRow"
            stale: panel.stale
            label: panel.state.totalWithoutTaxLabel
            valueText: panel.state.totalWithoutTaxText
        }
        ResultRow {
            objectName: "totalTaxRow"
            stale: panel.stale
            label: panel.state.totalTaxLabel
            valueText: panel.state.totalTaxText
        }
        Text {
            Layout.topMargin: Theme.gapXsm
            text: panel.state.totalWithTaxLabel
            color: panel.stale ? Theme.fadedText : Theme.primary
            font.pixelSize: Theme.fontBodyLarge
            font.weight: Font.Bold
        }
        Text {
            objectName: "totalWithTaxValue"
            text: panel.state.totalWithTaxText
            color: panel.stale ? Theme.fadedText : Theme.primary
            font.pixelSize: Theme.fontTotal
            font.weight: Font.Black
            Accessible.name: panel.state.totalWithTaxLabel
            Accessible.description: text
        }
        Text {
            objectName: "basisLine"
            Layout.fillWidth: true
            text: panel.state.basisText
            color: Theme.fadedText
            font.pixelSize: Theme.fontLabel
            wrapMode: Text.Wrap
            Accessible.name: text
        }
        // What the figures were calculated from, line for line as the copy and the PDF print it.
        Flow {
            objectName: "resultInputs"
            Layout.fillWidth: true
            Layout.topMargin: Theme.gapXs
            spacing: Theme.gapM
            Text {
                text: panel.state.resultInputsHeading
                color: Theme.fadedText
                font.pixelSize: Theme.fontLabel
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: panel.state.resultInputs
                delegate: Text {
                    required property string modelData
                    objectName: "inputLine"
                    text: modelData
                    color: Theme.softText
                    font.pixelSize: Theme.fontLabel
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
        Text {
            objectName: "resultPriceTime"
            Layout.fillWidth: true
            visible: text.length > 0
            text: panel.state.resultPriceTime
            color: Theme.fadedText
            font.pixelSize: Theme.fontLabel
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: Theme.gapS
            spacing: Theme.gapM
            OutlineButton {
                objectName: "copyButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                enabled: !panel.stale
                text: panel.state.copyText
                iconName: "content_copy"
                onClicked: panel.state.copyEstimate()
            }
            OutlineButton {
                objectName: "pdfButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                enabled: !panel.stale
                text: panel.state.pdfText
                iconName: "picture_as_pdf"
                onClicked: panel.state.requestEstimatePdf()
            }
        }
        // The counter's main use of a result: one more line of the customer's estimate.
        OutlineButton {
            objectName: "addToEstimateButton"
            Layout.fillWidth: true
            implicitHeight: Theme.stripHeight
            strong: true
            enabled: !panel.stale
            text: panel.state.addToEstimateText
            tip: panel.state.addToEstimateTip
            iconName: "playlist_add"
            fontSize: Theme.fontBodyLarge
            onClicked: panel.state.requestAddToEstimate()
        }
    }
}
