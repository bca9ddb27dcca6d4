import QtQuick
import Tavlo
import Tavlo.Core

// The root view: title, themes, right-to-left, Persian locale, the main layout and the top
// banners. A plain window, so the first frame needs no control style; what only shows on
// demand (the banner host, popups) is made when first needed.
Window {
    id: window

    // The locale in force for the whole app (Persian, Iran).
    readonly property var locale: Qt.locale()
    // Untyped, so this file does not load the host's file.
    property var notificationHost: null

    function ensureNotificationHost() {
        if (!notificationHost)
            notificationHost = Qt.createComponent("views/TopNotificationHost.qml").createObject(window.contentItem);
    }

    title: AppInfo.name
    // Start-up sets the place and size it had last time, or a desktop default.
    width: Theme.windowWidth
    height: Theme.windowHeight
    minimumWidth: Theme.windowMinimumWidth
    minimumHeight: Theme.windowMinimumHeight
    visible: true
    color: Theme.pageBackground

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    MainLayout {
        anchors.fill: parent
    }

    // Made with the first banner asked for: a window that has nothing to say loads no popup
    // layer for it.
    Connections {
        target: TopBanners
        enabled: !window.notificationHost
        function onCountChanged() {
            window.ensureNotificationHost();
        }
    }
    // A link or a saved file that nothing could open: said once, in the app, where the
    // opening program's own output never goes.
    Connections {
        target: UrlOpener
        function onOpenFailed(message: string) {
            TopBanners.show(message, BannerQueue.Error);
        }
    }
}
