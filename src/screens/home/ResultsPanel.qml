import QtQuick
import Tavlo
import QtQuick.Layouts
import Tavlo.Core

// The last calculation's breakdown in the display currency; takes no space while there is none.
Rectangle {
    id: panel

    required property HomeScreenState state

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
                color: Theme.textOnSurface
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

        ResultRow {
            objectName: "laborPerGramRow"
            label: panel.state.laborPerGramLabel
            valueText: panel.state.laborPerGramText
        }
        ResultRow {
            objectName: "taxPerGramRow"
            label: panel.state.taxPerGramLabel
            valueText: panel.state.taxPerGramText
        }
        ResultRow {
            objectName: "totalWithoutTaxRow"
            label: panel.state.totalWithoutTaxLabel
            valueText: panel.state.totalWithoutTaxText
        }
        ResultRow {
            objectName: "totalTaxRow"
            label: panel.state.totalTaxLabel
            valueText: panel.state.totalTaxText
        }
        Text {
            Layout.topMargin: Theme.gapXsm
            text: panel.state.totalWithTaxLabel
            color: Theme.primary
            font.pixelSize: Theme.fontBodyLarge
            font.weight: Font.Bold
        }
        Text {
            objectName: "totalWithTaxValue"
            text: panel.state.totalWithTaxText
            color: Theme.primary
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
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: Theme.gapS
            spacing: Theme.gapM
            OutlineButton {
                objectName: "copyButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: panel.state.copyText
                iconName: "content_copy"
                onClicked: panel.state.copyEstimate()
            }
            OutlineButton {
                objectName: "pdfButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: panel.state.pdfText
                iconName: "picture_as_pdf"
                onClicked: panel.state.requestEstimatePdf()
            }
        }
    }
}
