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
    implicitHeight: visible ? column.implicitHeight + 40 : 0
    radius: Theme.radiusPanel
    color: Theme.surface
    border.color: Theme.outline
    border.width: 1

    // An outlined action under the breakdown: an icon and a word.
    component EstimateAction: PlainButton {
        id: action
        property string iconName
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: 44
        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusButton
            color: action.down ? Theme.primaryTint : (action.hovered ? Theme.primaryWash : "transparent")
            border.color: Theme.primaryBorder
            border.width: 1
        }
        RowLayout {
            anchors.centerIn: parent
            spacing: Theme.gapS
            Icon {
                name: action.iconName
                size: 20
                color: Theme.primary
            }
            Text {
                text: action.text
                color: Theme.primary
                font.pixelSize: Theme.fontBody
                font.weight: Font.Bold
            }
        }
    }

    component ResultRow: ColumnLayout {
        id: row
        property string label
        property string valueText
        Layout.fillWidth: true
        spacing: 10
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
            implicitHeight: 1
            color: Theme.hairline
        }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 20
        spacing: 10

        ResultRow {
            objectName: "laborPerGramRow"
            label: "اجرت هر گرم"
            valueText: panel.state.laborPerGramText
        }
        ResultRow {
            objectName: "taxPerGramRow"
            label: "مالیات ۱ گرم"
            valueText: panel.state.taxPerGramText
        }
        ResultRow {
            objectName: "totalWithoutTaxRow"
            label: "ارزش کل بدون مالیات"
            valueText: panel.state.totalWithoutTaxText
        }
        ResultRow {
            objectName: "totalTaxRow"
            label: "کل مالیات"
            valueText: panel.state.totalTaxText
        }
        Text {
            Layout.topMargin: 6
            text: "ارزش کل با مالیات"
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
            Accessible.name: "ارزش کل با مالیات"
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
            EstimateAction {
                objectName: "copyButton"
                text: "کپی"
                iconName: "content_copy"
                onClicked: panel.state.copyEstimate()
            }
            EstimateAction {
                objectName: "pdfButton"
                text: "ذخیره PDF"
                iconName: "picture_as_pdf"
                onClicked: panel.state.requestEstimatePdf()
            }
        }
    }
}
