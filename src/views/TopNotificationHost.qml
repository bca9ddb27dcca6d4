import QtQuick
import QtQuick.Templates as T
import Tavlo
import Tavlo.Core

// Lives in the window's overlay, above every screen, the top bars and any open popup, and draws
// the top banners that screens ask for; each stays until its time is up or it is closed. The
// banners belong to this window: they go with it.
Item {
    id: host

    parent: T.Overlay.overlay
    anchors.fill: parent
    z: 1000

    Repeater {
        model: TopBanners
        TopNotification {
            id: banner
            onCloseClicked: TopBanners.close(banner.serial)
            onReplied: reply => TopBanners.answer(banner.serial, reply)
            onHeldChanged: TopBanners.hold(banner.serial, banner.held)
        }
    }

    Component.onDestruction: TopBanners.clear()
}
