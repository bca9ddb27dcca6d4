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
            lineHeight: Theme.lineLoose
            wrapMode: Text.Wrap
        }
    }

    PageScaffold {
        id: scaffold
        anchors.fill: parent
        page.objectName: "aboutPage"
        contentHeight: column.implicitHeight + 2 * Theme.gapXl

        ColumnLayout {
            id: column
            // One column at a readable width, centred in a wide window.
            x: scaffold.sheetX
            y: Theme.gapS
            width: scaffold.sheetWidth
            spacing: Theme.gapXxl

            PageHeader {
                objectName: "aboutHeader"
                iconName: "info"
                title: AppInfo.name
                titleSize: Theme.fontDisplay
                subtitle: "محاسبات هوشمند، طراحی مدرن"
            }

            Section {
                title: "هدف از ساخت"
                body: "تجربهای نوین و هوشمند در دنیای محاسبات. تاولو با هدف سادگی در عین کارایی بالا برای کاربران حرفهای و روزمره طراحی شده است."
            }

            Section {
                objectName: "featuresSection"
                title: "ویژگیهای کلیدی"
                body: "• رابط کاربری مدرن و خیرهکننده\n" + "• محاسبات دقیق و بدون خطا\n" + "• پشتیبانی از تمهای تیره و روشن\n" + "• امنیت کامل دادههای کاربر\n" + "• طراحی کاملاً پاسخگو (Responsive)"
            }

            Rectangle {
                objectName: "priceSourceBox"
                Layout.fillWidth: true
                implicitHeight: sourceColumn.implicitHeight + 2 * Theme.gapL
                radius: Theme.radiusCard
                color: Theme.dark ? Theme.primaryTile : Theme.primaryWash
                border.color: Theme.primaryBorder
                border.width: Theme.strokeThin

                ColumnLayout {
                    id: sourceColumn
                    anchors.fill: parent
                    anchors.margins: Theme.gapL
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
                        lineHeight: Theme.lineRelaxed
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
                            // A Tab stop like every control; Enter opens it as Space does.
                            focusPolicy: Qt.StrongFocus
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                            background: Rectangle {
                                radius: Theme.radiusChip
                                color: linkChip.down ? Theme.primaryBorder : Theme.primaryVeil
                                border.color: Theme.primarySelection
                                border.width: Theme.strokeThin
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
                                    size: Theme.iconXs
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
                                    size: Theme.iconXs
                                    color: Theme.primary
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                            onClicked: UrlOpener.open(screen.priceSourceAddress)
                            Accessible.name: text
                            // A list row has no Press of its own: the handler both offers and does it.
                            Accessible.onPressAction: clicked()
                        }
                    }
                }
            }

            Rectangle {
                objectName: "warningBox"
                Layout.fillWidth: true
                implicitHeight: warningRow.implicitHeight + 2 * Theme.gapL
                radius: Theme.radiusCard
                color: Theme.noticeFill
                border.color: Theme.noticeGold
                border.width: Theme.strokeThin

                RowLayout {
                    id: warningRow
                    anchors.fill: parent
                    anchors.margins: Theme.gapL
                    spacing: Theme.gapM
                    Icon {
                        Layout.alignment: Qt.AlignTop
                        name: "warning_amber"
                        color: Theme.noticeText
                        size: Theme.iconXl
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.gapXsm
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
                            lineHeight: Theme.lineRelaxed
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
                            implicitWidth: Math.max(keysText.implicitWidth + 2 * Theme.gapS, Theme.keyCapMinWidth)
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
                    objectName: "copyrightFooter"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "© ۱۴۰۵ تاولو. همه حقوق محفوظ است."
                    color: Theme.faintText
                    font.pixelSize: Theme.fontLabel
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    objectName: "versionFooter"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: AppInfo.footerVersionText
                    color: Theme.faintText
                    font.pixelSize: Theme.fontLabel
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    objectName: "developmentBuildNote"
                    visible: AppInfo.developmentBuild
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "development build"
                    color: Theme.faintText
                    font.pixelSize: Theme.fontLabel
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
}
