import QtQuick

// Reports once that the window has finished a frame, for work the first frame does without.
// Some render loops report the swap from inside the frame, so the report waits for a zero
// timer after it.
Item {
    id: watcher

    property bool done: false
    signal frameDone

    Connections {
        target: watcher.Window.window
        enabled: !watcher.done
        function onFrameSwapped() {
            afterSwap.start();
        }
    }
    Timer {
        id: afterSwap
        interval: 0
        onTriggered: {
            if (watcher.done)
                return;
            watcher.done = true;
            watcher.frameDone();
        }
    }
}
