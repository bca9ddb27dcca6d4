import QtQuick
import QtQuick.Templates as T
import Tavlo
import Tavlo.Core

// Lives in the window's overlay, above every screen, the top bars and any open popup, and
// shows the banners that screens ask for; each one stays until it removes itself.
Item {
    id: host

    property real topInset: 0
    property int created: 0

    function show(message: string, isError: bool) {
        host.created += 1;
        bannerComponent.createObject(host, {
            message: message,
            isError: isError,
            restingY: host.topInset + 10,
            z: host.created,
            objectName: "topNotification"
        });
    }

    parent: T.Overlay.overlay
    anchors.fill: parent
    z: 1000

    Component {
        id: bannerComponent
        TopNotification {}
    }

    Connections {
        target: NotificationCenter
        function onTopRequested(message: string, isError: bool) {
            host.show(message, isError);
        }
    }
}
