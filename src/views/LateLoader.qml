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

    AfterFrame {
        onFrameDone: loader.load()
    }
}
