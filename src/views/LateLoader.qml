import QtQuick

// A loader whose item is made once the window has shown a frame: for what the first frame
// looks the same without (a blur, a scroll bar), so it costs nothing before that frame.
Loader {
    id: loader

    property url lateSource
    property var lateProperties: ({})

    function load() {
        if (status === Loader.Null)
            setSource(lateSource, lateProperties);
    }

    Connections {
        target: loader.Window.window
        enabled: loader.status === Loader.Null
        // Some render loops report the swap from inside the frame; the item waits until the
        // frame is done.
        function onFrameSwapped() {
            afterFrame.start();
        }
    }
    Timer {
        id: afterFrame
        interval: 0
        onTriggered: loader.load()
    }
}
