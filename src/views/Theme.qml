pragma Singleton
import QtQuick
import Tavlo
import Tavlo.Core

// The whole look: the light and dark colour tables, the tints derived from them, the type
// scale, radii, spacings and timings. Views name a token here instead of writing a number,
// so one look is changed in one place. A theme change blends every colour over `blend` ms.
QtObject {
    id: theme

    readonly property bool dark: ThemeProvider.isDark

    // Base colours; each blends into the other theme's value.
    property color primary: dark ? "#FFD700" : "#006400"
    property color textOnPrimary: dark ? "#000000" : "#FFFFFF"
    property color primaryContainer: dark ? "#1E1E1E" : "#FFFFFF"
    property color surface: dark ? "#1E1E1E" : "#FFFFFF"
    property color textOnSurface: dark ? "#F5F5F5" : "#1A1A1A"
    property color pageBackground: dark ? "#121212" : "#F0F5F2"
    property color topBarIcon: dark ? "#FFFFFF" : "#006400"

    // Pressed look of a button filled with the primary colour.
    readonly property color primaryPressed: Qt.darker(primary, 1.15)

    // Tints of the primary colour, faintest first.
    readonly property color primaryWhisper: Qt.alpha(primary, 0.02) // end of a header's gradient
    readonly property color primaryWash: Qt.alpha(primary, 0.05) // resting chip, drawer header
    readonly property color switchTrack: Qt.alpha(primary, 0.06) // the wage type strip
    readonly property color primaryVeil: Qt.alpha(primary, 0.08) // resting pill and link chip
    readonly property color primaryTile: Qt.alpha(primary, 0.1) // square or round icon backdrop
    readonly property color primaryTint: Qt.alpha(primary, 0.12) // selected or pressed item
    readonly property color primaryHover: Qt.alpha(primary, 0.14) // hovered pill
    readonly property color primaryHalo: Qt.alpha(primary, 0.15) // hero icon circle, drawer rule
    readonly property color primaryBorder: Qt.alpha(primary, 0.2) // chip border, pressed pill
    readonly property color primaryRing: Qt.alpha(primary, 0.25) // pill border, raised shadow
    readonly property color outline: Qt.alpha(primary, 0.3) // field border, basis glow
    readonly property color primarySelection: Qt.alpha(primary, 0.4) // selected text, link border
    readonly property color primaryEdge: Qt.alpha(primary, 0.5) // the drawer's emblem ring
    readonly property color primaryDisabled: Qt.alpha(primary, 0.7) // a busy send button

    // Shades of the text colour over a surface, faintest first.
    readonly property color hoverWash: Qt.alpha(textOnSurface, 0.05)
    readonly property color hairline: Qt.alpha(textOnSurface, 0.08) // thin rules, borders, tracks
    readonly property color divider: Qt.alpha(textOnSurface, 0.15)
    readonly property color placeholderText: Qt.alpha(textOnSurface, 0.15)
    readonly property color mutedIcon: Qt.alpha(textOnSurface, 0.3)
    readonly property color faintText: Qt.alpha(textOnSurface, 0.4)
    readonly property color fadedText: Qt.alpha(textOnSurface, 0.6)
    readonly property color softText: Qt.alpha(textOnSurface, 0.8)

    // Message colours, the same in both themes: one red for every error, banner and bar alike.
    readonly property color errorRed: "#FF5252"
    readonly property color successGreen: "#4CAF50"
    readonly property color noticeGold: "#FFD700"
    readonly property color onAccent: "#FFFFFF" // text and spinner on a coloured bar or button
    readonly property color barEdgeShadow: Qt.rgba(0, 0, 0, dark ? 0.35 : 0.08) // under a raised top bar

    // The about screen's notice box, the same in both themes.
    readonly property color noticeFill: "#FFF9E6"
    readonly property color noticeText: "#856404"
    readonly property color noticeTextSoft: Qt.alpha(noticeText, 0.9)

    // The calculator's backdrop in the dark theme, and the theme toggle's moon and sun.
    readonly property color backdropTop: "#0F0F0F"
    readonly property color backdropBottom: "#222222"
    readonly property color moon: "#9575CD"
    readonly property color sun: "#FFD54F"

    // A frosted frame's rim, and the opacities of an icon button's hover and press veils.
    readonly property color glassEdge: Qt.alpha("white", 0.2)
    readonly property real hoverOpacity: 0.08
    readonly property real pressOpacity: 0.16
    // Figures that could not be refreshed are shown dimmed.
    readonly property real staleOpacity: 0.5

    readonly property string fontFamily: "Vazirmatn"

    // The type scale, in logical pixels.
    readonly property int fontMicro: 10 // the currency pill's caption
    readonly property int fontCaption: 11 // units under the live prices
    readonly property int fontLabel: 12 // field labels, notes, footers
    readonly property int fontNote: 13 // subtitles, chips
    readonly property int fontBody: 14
    readonly property int fontBodyLarge: 15 // drawer items, fields, result lines
    readonly property int fontSubtitle: 16 // section headings, a filled button's label
    readonly property int fontButton: 17 // the calculate button
    readonly property int fontTitle: 18 // dialog and page titles
    readonly property int fontFigure: 20 // prices and typed numbers
    readonly property int fontHeadline: 24
    readonly property int fontEmblem: 26 // the name in the drawer's emblem
    readonly property int fontTotal: 28 // the final price
    readonly property int fontDisplay: 32

    // Corner radii.
    readonly property int radiusBar: 2 // the accent bar beside a heading
    readonly property int radiusTip: 8
    readonly property int radiusChip: 12
    readonly property int radiusButton: 14
    readonly property int radiusCard: 16
    readonly property int radiusPill: 18
    readonly property int radiusPanel: 20
    readonly property int radiusDialog: 24

    // Spacings and margins that repeat.
    readonly property int gapXs: 4
    readonly property int gapS: 8
    readonly property int gapM: 12
    readonly property int gapL: 16
    readonly property int gapXl: 20
    readonly property int gapXxl: 24

    // Page layout, in logical pixels.
    readonly property int twoColumnsFrom: 900 // the calculator's inputs and results side by side
    readonly property int pageMaxWidth: 1200 // a page's content never grows wider; it centres
    readonly property int readingMaxWidth: 680 // a single column of text and fields
    readonly property int pageMargin: 16 // between the window's sides and the content
    readonly property int columnGap: 24 // between two columns

    // Durations, in milliseconds.
    readonly property int blend: 200 // the theme blend and every small state change
    readonly property int slide: 250 // the message bar coming and going
    readonly property int settle: 300 // a price basis button taking or losing the choice
    readonly property int entrance: 400 // the top banner sliding in
    readonly property int fadeIn: 800 // the calculator's content appearing
    readonly property int spin: 1000 // one turn of the spinner

    Behavior on primary { ColorAnimation { duration: theme.blend; easing.type: Easing.Linear } }
    Behavior on textOnPrimary { ColorAnimation { duration: theme.blend; easing.type: Easing.Linear } }
    Behavior on primaryContainer { ColorAnimation { duration: theme.blend; easing.type: Easing.Linear } }
    Behavior on surface { ColorAnimation { duration: theme.blend; easing.type: Easing.Linear } }
    Behavior on textOnSurface { ColorAnimation { duration: theme.blend; easing.type: Easing.Linear } }
    Behavior on pageBackground { ColorAnimation { duration: theme.blend; easing.type: Easing.Linear } }
    Behavior on topBarIcon { ColorAnimation { duration: theme.blend; easing.type: Easing.Linear } }

    // Text roles, keyboard focus, the veil under dialogs, raised surfaces and soft shadows.
    // The error role of each theme, for text that reports a failure on the page.
    readonly property color error: dark ? "#CF6679" : "#B00020"
    // The warning role: text that asks for care, such as a price that may be out of date.
    readonly property color warning: dark ? "#FFB74D" : "#8A5300"
    // Keyboard focus: a ring just outside the focused control.
    readonly property color focusRing: primary
    readonly property int focusRingWidth: 2
    readonly property int focusRingGap: 3
    // Half a blink of a number field's cursor, in milliseconds.
    readonly property int cursorBlink: 500
    // What dims the page under a dialog or the drawer: always black, so the page sinks and the
    // dialog stands out in both themes.
    readonly property color scrim: Qt.rgba(0, 0, 0, dark ? 0.6 : 0.4)
    // A raised surface (dialog, menu, tooltip): a shade lighter than the surface in the dark
    // theme, where a shadow alone does not show, with a faint rim.
    readonly property color raisedSurface: dark ? "#2A2A2A" : surface
    readonly property color raisedEdge: dark ? Qt.alpha("white", 0.08) : hairline
    // Strength of the soft shadows: a field's faint one, a raised surface's and a glow's.
    readonly property real shadowFaint: dark ? 0.35 : 0.07
    readonly property real shadowRaised: dark ? 0.6 : 0.22
    readonly property real glowStrength: dark ? 0.35 : 0.3
}
