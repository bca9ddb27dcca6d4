import QtQuick
import Tavlo

// The base of every control a user presses, made of Qt Quick items alone: pointer, keyboard,
// screen readers and an optional tooltip, with no control style to load before the first frame.
// Its children are its look.
Item {
    id: button

    property string text
    // Shown after a moment of hovering; the tooltip is made the first time.
    property string tip
    property alias hoverEnabled: mouse.hoverEnabled
    readonly property bool hovered: mouse.containsMouse
    readonly property bool down: mouse.pressed
    // The corners its focus ring follows.
    property real ringRadius: Math.min(height / 2, Theme.focusRingRadius)
    // The ring's colour: the primary one, unless the button sits on a fill of that colour.
    property color ringColor: Theme.focusRing
    // Untyped, so this file does not load the tooltip's file.
    property var tipPopup: null

    signal clicked

    // The one way the button is pressed, whether by the pointer, a key or a screen reader: a
    // disabled button does nothing.
    function press() {
        if (button.enabled)
            button.clicked();
    }
    // Screen readers press a button through this function, since its role offers Press by
    // itself (an Accessible.onPressAction handler as well would list it twice). A kit control
    // of a role without its own Press (a menu button, a list row) offers it through that
    // handler instead, calling press().
    function accessiblePressAction() {
        button.press();
    }

    function showTip() {
        if (!tipPopup)
            tipPopup = Qt.createComponent("ButtonTip.qml").createObject(button, {
                    "button": button
                });
        tipPopup?.open();
    }

    function hideTip() {
        tipDelay.stop();
        tipPopup?.close();
    }

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.focusable: true
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true;
            button.press();
        }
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
        onClicked: button.press()
    }
    // Keyboard focus only: a press does not move focus to the button.
    FocusRing {
        shown: button.activeFocus
        cornerRadius: button.ringRadius
        ringColor: button.ringColor
    }
    Timer {
        id: tipDelay
        interval: Theme.tipDelay
        onTriggered: button.showTip()
    }
}
