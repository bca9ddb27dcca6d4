import QtQuick
import Tavlo
import QtQuick.Controls
import QtQuick.Layouts
import Tavlo.Core

// Shows one screen at a time and the navigation drawer that switches between them.
// Leaving a screen destroys it, so a return starts it afresh.
Item {
    id: mainLayout

    property int selectedIndex: 0
    readonly property list<Component> screens: [homeScreen, aboutScreen, contactScreen]
    readonly property alias drawer: navigationDrawer
    readonly property alias currentScreen: screenLoader.item

    function onItemTapped(index: int) {
        selectedIndex = index;
        MainScaffoldKey.closeDrawer();
    }

    Component {
        id: homeScreen
        HomeScreen {}
    }
    Component {
        id: aboutScreen
        AboutAppScreen {}
    }
    Component {
        id: contactScreen
        ContactUsScreen {}
    }

    Loader {
        id: screenLoader
        anchors.fill: parent
        sourceComponent: mainLayout.screens[mainLayout.selectedIndex]
    }

    Drawer {
        id: navigationDrawer
        objectName: "navigationDrawer"
        // The start side of the right-to-left layout; a Drawer's edge is never mirrored.
        edge: Qt.RightEdge
        width: Math.min(304, mainLayout.width * 0.82)
        height: mainLayout.height
        background: Rectangle {
            color: Theme.pageBackground
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 4

            Rectangle {
                Layout.fillWidth: true
                Layout.bottomMargin: 12
                implicitHeight: headerColumn.implicitHeight + 48
                color: Qt.alpha(Theme.primary, 0.05)
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Qt.alpha(Theme.primary, 0.15)
                }
                Column {
                    id: headerColumn
                    anchors.centerIn: parent
                    spacing: 10
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 88
                        height: 88
                        radius: 44
                        color: Qt.alpha(Theme.primary, 0.1)
                        border.color: Qt.alpha(Theme.primary, 0.5)
                        border.width: 2
                        Label {
                            anchors.centerIn: parent
                            text: "تاولو"
                            color: Theme.primary
                            font.pixelSize: 26
                            font.weight: Font.Black
                        }
                    }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Tavlo"
                        color: Theme.fadedText
                        font.pixelSize: 14
                        font.weight: Font.Light
                        font.letterSpacing: 4
                    }
                }
            }

            DrawerItem {
                objectName: "drawerItem0"
                iconName: "home"
                text: "صفحه اصلی"
                selected: mainLayout.selectedIndex === 0
                onClicked: mainLayout.onItemTapped(0)
            }
            DrawerItem {
                objectName: "drawerItem1"
                iconName: "info_outline"
                text: "درباره اپلیکیشن"
                selected: mainLayout.selectedIndex === 1
                onClicked: mainLayout.onItemTapped(1)
            }
            DrawerItem {
                objectName: "drawerItem2"
                iconName: "contact_support"
                text: "تماس با ما"
                selected: mainLayout.selectedIndex === 2
                onClicked: mainLayout.onItemTapped(2)
            }

            Item {
                Layout.fillHeight: true
            }

            Label {
                objectName: "versionLabel"
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 16
                text: "v1.1.0"
                color: Qt.alpha(Theme.textOnSurface, 0.4)
                font.pixelSize: 12
            }
        }
    }

    Component.onCompleted: MainScaffoldKey.drawer = navigationDrawer
    Component.onDestruction: {
        if (MainScaffoldKey.drawer === navigationDrawer)
            MainScaffoldKey.drawer = null;
    }
}
