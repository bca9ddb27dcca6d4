import QtQuick
import Tavlo

// A glyph of the bundled Material Icons Round font, by name.
Text {
    id: icon

    property string name
    property real size: 24

    readonly property var codepoints: ({
            "account_balance": 0xe84f, "arrow_drop_down": 0xe5c5, "auto_awesome": 0xe65f,
            "check": 0xe5ca, "close": 0xe5cd, "construction": 0xea3c,
            "contact_support": 0xe94c, "handyman": 0xf10b, "home": 0xe88a,
            "info": 0xe88e, "info_outline": 0xe88f, "language": 0xe894,
            "light_mode": 0xe518, "menu": 0xe5d2, "monitor_weight": 0xf039,
            "nightlight_round": 0xef5e, "open_in_new": 0xe89e, "payments": 0xef63,
            "public": 0xe80b, "recycling": 0xe760, "scale": 0xeb5f,
            "storefront": 0xea12, "support_agent": 0xf0e2, "verified": 0xef76,
            "verified_user": 0xe8e8, "warning_amber": 0xf083, "attach_money": 0xe227
        })

    text: codepoints[name] !== undefined ? String.fromCharCode(codepoints[name]) : ""
    font.family: "Material Icons Round"
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
