import QtQuick
import Tavlo

// A button made of Qt Quick items alone: pointer, keyboard, accessibility and an optional
// tooltip, with no control style to load before the first frame. Its children are its look.
Item {
    id: button

    property string text
    // Shown after half a second of hovering; the tooltip is made the first time.
    property string tip
    property alias hoverEnabled: mouse.hoverEnabled
    readonly property bool hovered: mouse.containsMouse
    readonly property bool down: mouse.pressed
    // Untyped, so this file does not load the tooltip's file.
    property var tipPopup: null

    signal clicked

    function showTip() {
        if (!tipPopup)
            tipPopup = Qt.createComponent("ButtonTip.qml").createObject(button, { button: button });
        tipPopup?.open();
    }

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.focusable: true
    // Screen readers press it through this function; an onPressAction handler as well would
    // list the role's own Press action a second time.
    function accessiblePressAction() {
        button.clicked();
    }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true;
            button.clicked();
        }
    }
    function hideTip() {
        tipDelay.stop();
        tipPopup?.close();
    }

    onHoveredChanged: {
        if (hovered && tip.length > 0)
            tipDelay.start();
        else
            hideTip();
    }
    onEnabledChanged: {
        if (!enabled)
            hideTip();
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        // Whatever the press opens is not covered by the tip.
        onPressed: button.hideTip()
        onClicked: button.clicked()
    }
    // Keyboard focus only: a press does not move focus to the button.
    FocusRing {
        shown: button.activeFocus
        cornerRadius: Math.min(button.height / 2, 13)
    }
    Timer {
        id: tipDelay
        interval: 500
        onTriggered: button.showTip()
    }
}
