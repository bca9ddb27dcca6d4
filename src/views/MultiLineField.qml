import QtQuick
import Tavlo
import QtQuick.Controls.Basic

// A text field of a fixed number of lines that scrolls beyond them, named by its hint. Like a
// one-line field it shows `value` as the owner gives it, reports each of the user's edits
// through `userEdited`, and after an edit shows what the owner kept.
ScrollView {
    id: frame

    property string hint
    property string value
    property int lines: 5
    readonly property alias input: area
    signal userEdited(string text)

    implicitHeight: area.topPadding + area.bottomPadding + lines * metrics.lineSpacing
    background: FieldFrame {
        focused: area.activeFocus
    }
    onValueChanged: {
        if (area.text !== value)
            area.text = value;
    }

    FontMetrics {
        id: metrics
        font: area.font
    }

    TextArea {
        id: area
        objectName: frame.objectName + "Input"
        Component.onCompleted: text = frame.value
        // A text area has no edit signal of its own: a change that is not the owner's value
        // coming in is the user's.
        onTextChanged: {
            if (text === frame.value)
                return;
            frame.userEdited(text);
            if (text !== frame.value)
                text = frame.value;
        }
        color: Theme.textOnSurface
        font.pixelSize: Theme.fontBodyLarge
        wrapMode: TextArea.Wrap
        leftPadding: Theme.gapL
        rightPadding: Theme.gapL
        topPadding: Theme.gapMl
        bottomPadding: Theme.gapMl
        selectByMouse: true
        background: null
        Accessible.name: frame.hint
        // Tab and Shift+Tab move on, as in every other field: a message has no use for a
        // tab character, and the send button comes next.
        Keys.onTabPressed: event => {
            // Shift+Tab may come as Tab with Shift held rather than as Backtab.
            const forward = !(event.modifiers & Qt.ShiftModifier);
            area.nextItemInFocusChain(forward)?.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
        }
        Keys.onBacktabPressed: event => {
            area.nextItemInFocusChain(false)?.forceActiveFocus(Qt.BacktabFocusReason);
        }

        // The hint, drawn here rather than as the area's placeholder: Qt hands a placeholder
        // to screen readers as the description as well, and the name would be read twice.
        Text {
            x: area.leftPadding
            y: area.topPadding
            width: area.width - area.leftPadding - area.rightPadding
            visible: area.length === 0 && area.preeditText.length === 0
            text: frame.hint
            color: Theme.fadedText
            font: area.font
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
    }
}
