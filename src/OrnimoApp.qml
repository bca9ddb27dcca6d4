import QtQuick
import Tavlo
import QtQuick.Controls
import QtQuick.Controls.Material

// The root view: title, themes, Persian locale and right-to-left layout for the whole app.
ApplicationWindow {
    id: window

    title: "Tavlo"
    width: 440
    height: 900
    minimumWidth: 360
    minimumHeight: 560
    visible: true
    color: Theme.pageBackground
    font.family: Theme.fontFamily

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.surface
    Material.foreground: Theme.textOnSurface

    MainLayout {
        anchors.fill: parent
    }

    TopNotificationHost {
        parent: Overlay.overlay
    }
}
