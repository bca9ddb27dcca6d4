import QtQuick
import Tavlo
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavlo.Core

// A fixed page: what the app is, where its prices come from, and that they are for
// reference only.
Item {
    id: screen

    readonly property string priceSourceAddress: "https://www.tehrangoldunion.ir"

    component Section: ColumnLayout {
        id: section
        property string title
        property string body
        Layout.fillWidth: true
        spacing: Theme.gapS
        Text {
            Accessible.role: Accessible.Heading
            Accessible.name: text
            Layout.fillWidth: true
            text: section.title
            color: Theme.primary
            font.pixelSize: Theme.fontTitle
            font.weight: Font.Bold
        }
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Layout.fillWidth: true
            text: section.body
            color: Theme.softText
            font.pixelSize: Theme.fontBody
            lineHeight: 1.6
            wrapMode: Text.Wrap
        }
    }

    ScreenTopBar {
        id: topBar
        anchors.top: parent.top
        width: parent.width
        raised: aboutPage.contentY > 0
        z: 1
    }

    Flickable {
        id: aboutPage
        objectName: "aboutPage"
        anchors.fill: parent
        anchors.topMargin: topBar.height
        contentHeight: page.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            Accessible.name: "پیمایش صفحه"
        }

        ColumnLayout {
            id: page
            // One column at a readable width, centred in a wide window.
            x: (parent.width - width) / 2
            y: 8
            width: Math.min(parent.width - 40, Theme.readingMaxWidth)
            spacing: Theme.gapXxl

            Rectangle {
                objectName: "aboutHeader"
                Layout.fillWidth: true
                implicitHeight: headerColumn.implicitHeight + 48
                radius: Theme.radiusDialog
                color: "transparent"
                HeaderGradient {
                    anchors.fill: parent
                    radius: parent.radius
                }
                Column {
                    id: headerColumn
                    anchors.centerIn: parent
                    spacing: Theme.gapS
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 80
                        height: 80
                        radius: width / 2
                        color: Theme.primaryHalo
                        Icon {
                            anchors.centerIn: parent
                            name: "info"
                            size: 40
                            color: Theme.primary
                        }
                    }
                    Text {
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Tavlo"
                        color: Theme.textOnSurface
                        font.pixelSize: Theme.fontDisplay
                        font.weight: Font.Black
                    }
                    Text {
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "محاسبات هوشمند، طراحی مدرن"
                        color: Theme.fadedText
                        font.pixelSize: Theme.fontNote
                    }
                }
            }

            Section {
                title: "هدف از ساخت"
                body: "تجربهای نوین و هوشمند در دنیای محاسبات. تاولو با هدف سادگی در عین کارایی بالا برای کاربران حرفهای و روزمره طراحی شده است."
            }

            Section {
                objectName: "featuresSection"
                title: "ویژگیهای کلیدی"
                body: "• رابط کاربری مدرن و خیرهکننده\n"
                      + "• محاسبات دقیق و بدون خطا\n"
                      + "• پشتیبانی از تمهای تیره و روشن\n"
                      + "• امنیت کامل دادههای کاربر\n"
                      + "• طراحی کاملاً پاسخگو (Responsive)"
            }

            Rectangle {
                objectName: "priceSourceBox"
                Layout.fillWidth: true
                implicitHeight: sourceColumn.implicitHeight + 32
                radius: Theme.radiusCard
                color: Theme.dark ? Theme.primaryTile : Theme.primaryWash
                border.color: Theme.primaryBorder
                border.width: 1

                ColumnLayout {
                    id: sourceColumn
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: Theme.gapM
                    RowLayout {
                        spacing: Theme.gapS
                        Icon {
                            name: "verified"
                            color: Theme.primary
                        }
                        Text {
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                            text: "منبع قیمتها"
                            color: Theme.primary
                            font.pixelSize: Theme.fontSubtitle
                            font.weight: Font.Bold
                        }
                    }
                    Text {
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        Layout.fillWidth: true
                        text: "قیمتهای طلا و بازار در این اپلیکیشن از مرجع رسمی «اتحادیه فروشندگان و سازندگان طلا، جواهر، نقره و سکه تهران» استخراج میشوند."
                        color: Theme.softText
                        font.pixelSize: Theme.fontBody
                        lineHeight: 1.5
                        wrapMode: Text.Wrap
                    }
                    // Left to right and at the left edge, even on this right-to-left page.
                    Item {
                        Layout.fillWidth: true
                        implicitHeight: linkChip.implicitHeight
                        LayoutMirroring.enabled: false
                        LayoutMirroring.childrenInherit: true

                        ItemDelegate {
                            id: linkChip
                            objectName: "priceSourceLink"
                            anchors.left: parent.left
                            width: Math.min(implicitWidth, parent.width)
                            padding: Theme.gapS
                            leftPadding: Theme.gapM
                            rightPadding: Theme.gapM
                            text: screen.priceSourceAddress
                            background: Rectangle {
                                radius: Theme.radiusChip
                                color: linkChip.down ? Theme.primaryBorder : Theme.primaryVeil
                                border.color: Theme.primarySelection
                                border.width: 1
                                FocusRing {
                                    shown: linkChip.visualFocus
                                    cornerRadius: parent.radius
                                }
                            }
                            contentItem: Row {
                                spacing: Theme.gapS
                                Icon {
                                    objectName: "linkGlobe"
                                    name: "language"
                                    size: 18
                                    color: Theme.primary
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Text {
                                    objectName: "linkAddress"
                                    text: linkChip.text
                                    color: Theme.primary
                                    font.pixelSize: Theme.fontNote
                                    font.weight: Font.Bold
                                    font.underline: true
                                    elide: Text.ElideRight
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Icon {
                                    objectName: "linkOpen"
                                    name: "open_in_new"
                                    size: 18
                                    color: Theme.primary
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                            onClicked: UrlOpener.open(screen.priceSourceAddress)
                            Accessible.name: text
                            Accessible.onPressAction: clicked()
                        }
                    }
                }
            }

            Rectangle {
                objectName: "warningBox"
                Layout.fillWidth: true
                implicitHeight: warningRow.implicitHeight + 32
                radius: Theme.radiusCard
                color: Theme.noticeFill
                border.color: Theme.noticeGold
                border.width: 1

                RowLayout {
                    id: warningRow
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: Theme.gapM
                    Icon {
                        Layout.alignment: Qt.AlignTop
                        name: "warning_amber"
                        color: Theme.noticeText
                        size: 28
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        Text {
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                            Layout.fillWidth: true
                            text: "هشدار مهم قیمت"
                            color: Theme.noticeText
                            font.pixelSize: Theme.fontBodyLarge
                            font.weight: Font.Bold
                        }
                        Text {
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            Layout.fillWidth: true
                            text: "قیمتهای نمایش داده شده در این اپلیکیشن قیمت رسمی، نهایی یا تثبیت شده بازار نیستند. این نرخها صرفاً به عنوان مرجع کمکی ارائه میشوند. کاربران موظفند پیش از انجام هرگونه تراکنش قطعی، قیمتها را از منابع معتمد و رسمی خود تایید نمایند."
                            color: Theme.noticeTextSoft
                            font.pixelSize: Theme.fontNote
                            lineHeight: 1.5
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }

            ColumnLayout {
                objectName: "shortcutList"
                Layout.fillWidth: true
                spacing: Theme.gapS
                Text {
                    Layout.fillWidth: true
                    text: "میانبرهای صفحه‌کلید"
                    color: Theme.primary
                    font.pixelSize: Theme.fontTitle
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Repeater {
                    model: AppInfo.shortcuts
                    RowLayout {
                        id: shortcutRow
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: Theme.gapM
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.action + ": " + modelData.keys
                        Rectangle {
                            implicitWidth: Math.max(keysText.implicitWidth + 2 * Theme.gapS, 88)
                            implicitHeight: keysText.implicitHeight + Theme.gapXs * 2
                            radius: Theme.radiusTip
                            color: Theme.primaryWash
                            border.color: Theme.primaryBorder
                            Text {
                                id: keysText
                                anchors.centerIn: parent
                                text: shortcutRow.modelData.keys
                                color: Theme.textOnSurface
                                font.pixelSize: Theme.fontNote
                                font.weight: Font.DemiBold
                                LayoutMirroring.enabled: false
                                Accessible.ignored: true
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: shortcutRow.modelData.action
                            color: Theme.softText
                            font.pixelSize: Theme.fontBody
                            wrapMode: Text.Wrap
                            Accessible.ignored: true
                        }
                    }
                }
            }

            Column {
                Layout.fillWidth: true
                Layout.topMargin: Theme.gapS
                spacing: Theme.gapXs
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "© ۱۴۰۵ تاولو. همه حقوق محفوظ است."
                    color: Theme.faintText
                    font.pixelSize: Theme.fontLabel
                }
                Text {
                    objectName: "versionFooter"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: AppInfo.footerVersionText
                    color: Theme.faintText
                    font.pixelSize: Theme.fontLabel
                }
                Text {
                    objectName: "developmentBuildNote"
                    visible: AppInfo.developmentBuild
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "development build"
                    color: Qt.alpha(Theme.textOnSurface, 0.4)
                    font.pixelSize: 12
                }
            }
        }
    }
}
