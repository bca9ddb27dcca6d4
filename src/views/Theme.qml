pragma Singleton
import QtQuick
import Tavlo
import Tavlo.Core

// The light and dark colour tables; every view reads its colours here. A theme change
// blends every colour over 200 ms.
QtObject {
    readonly property bool dark: ThemeProvider.isDark
    readonly property int blend: 200

    property color primary: dark ? "#FFD700" : "#006400"
    property color textOnPrimary: dark ? "#000000" : "#FFFFFF"
    property color primaryContainer: dark ? "#1E1E1E" : "#FFFFFF"
    property color secondary: dark ? "#DAA520" : "#2E8B57"
    property color textOnSecondary: "#000000"
    property color tertiary: dark ? "#DAA520" : "#FFD700"
    property color error: dark ? "#CF6679" : "#B00020"
    property color textOnError: dark ? "#000000" : "#FFFFFF"
    property color surface: dark ? "#1E1E1E" : "#FFFFFF"
    property color textOnSurface: dark ? "#F5F5F5" : "#1A1A1A"
    property color background: dark ? "#121212" : "#FFFFFF"
    property color textOnBackground: dark ? "#FFFFFF" : "#000000"
    property color pageBackground: dark ? "#121212" : "#F0F5F2"
    property color topBarIcon: dark ? "#FFFFFF" : "#006400"

    readonly property color outline: Qt.alpha(primary, 0.3)
    readonly property color fadedText: Qt.alpha(textOnSurface, 0.6)

    readonly property string fontFamily: "Vazirmatn"

    Behavior on primary { ColorAnimation { duration: 200; easing.type: Easing.Linear } }
    Behavior on textOnPrimary { ColorAnimation { duration: 200; easing.type: Easing.Linear } }
    Behavior on primaryContainer { ColorAnimation { duration: 200; easing.type: Easing.Linear } }
    Behavior on secondary { ColorAnimation { duration: 200; easing.type: Easing.Linear } }
    Behavior on tertiary { ColorAnimation { duration: 200; easing.type: Easing.Linear } }
    Behavior on error { ColorAnimation { duration: 200; easing.type: Easing.Linear } }
    Behavior on textOnError { ColorAnimation { duration: 200; easing.type: Easing.Linear } }
    Behavior on surface { ColorAnimation { duration: 200; easing.type: Easing.Linear } }
    Behavior on textOnSurface { ColorAnimation { duration: 200; easing.type: Easing.Linear } }
    Behavior on background { ColorAnimation { duration: 200; easing.type: Easing.Linear } }
    Behavior on pageBackground { ColorAnimation { duration: 200; easing.type: Easing.Linear } }
    Behavior on topBarIcon { ColorAnimation { duration: 200; easing.type: Easing.Linear } }
}
