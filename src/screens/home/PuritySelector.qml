import QtQuick
import Tavlo
import QtQuick.Controls
import QtQuick.Layouts
import Tavlo.Core

// 750, 740 or a purity typed in; a purity the app set itself asks before it changes.
ColumnLayout {
    id: selector

    required property HomeScreenState state

    Layout.fillWidth: true
    spacing: 10

    component PurityChip: AbstractButton {
        id: chip
        property double purity
        property bool chosen: false
        implicitHeight: 44
        leftPadding: 12
        rightPadding: 12
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        background: Rectangle {
            radius: 12
            color: chip.chosen ? Theme.primary : Qt.alpha(Theme.primary, 0.05)
            border.color: chip.chosen ? Theme.primary : Qt.alpha(Theme.primary, 0.2)
            Behavior on color { ColorAnimation { duration: 200 } }
        }
        contentItem: Label {
            text: chip.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: chip.chosen ? Theme.textOnPrimary : Theme.fadedText
            font.pixelSize: 13
            font.weight: chip.chosen ? Font.Bold : Font.Normal
        }
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: chosen
        Accessible.onPressAction: clicked()
    }

    RowLayout {
        spacing: 6
        Icon {
            name: "auto_awesome"
            size: 18
            color: Theme.primary
        }
        Label {
            text: "عیار (خلوص طلا)"
            color: Theme.textOnSurface
            font.pixelSize: 14
            font.weight: Font.Bold
        }
    }

    RowLayout {
        spacing: 8
        PurityChip {
            objectName: "chip750"
            text: "۱۸ عیار (۷۵۰)"
            purity: 750
            chosen: selector.state.purity === purity
            onClicked: selector.state.updatePurity(purity)
        }
        PurityChip {
            objectName: "chip740"
            text: "کارکرده (۷۴۰)"
            purity: 740
            chosen: selector.state.purity === purity
            onClicked: selector.state.updatePurity(purity)
        }
        Rectangle {
            readonly property bool custom: selector.state.purity !== 750 && selector.state.purity !== 740
            Layout.fillWidth: true
            implicitHeight: 44
            radius: 12
            color: Qt.alpha(Theme.primary, 0.05)
            border.color: custom ? Theme.primary : Qt.alpha(Theme.primary, 0.2)
            border.width: custom ? 1.5 : 1

            TextField {
                id: customField
                objectName: "customPurityField"
                anchors.fill: parent
                leftPadding: 10
                rightPadding: 10
                topPadding: 0
                bottomPadding: 0
                horizontalAlignment: TextInput.AlignHCenter
                verticalAlignment: TextInput.AlignVCenter
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
                color: Theme.textOnSurface
                placeholderText: "عیار دلخواه"
                placeholderTextColor: Theme.fadedText
                background: null
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                Accessible.name: "عیار دلخواه"

                Component.onCompleted: text = selector.state.purityController.text
                onTextEdited: {
                    const edit = NumberFormatter.formatEdit(text, cursorPosition);
                    if (edit.text !== text)
                        text = edit.text;
                    cursorPosition = edit.cursor;
                    selector.state.purityController.text = text;
                    selector.state.customPurityEdited(text);
                }
                Connections {
                    target: selector.state.purityController
                    function onTextChanged() {
                        if (customField.text !== selector.state.purityController.text)
                            customField.text = selector.state.purityController.text;
                    }
                }
            }
        }
    }
}
