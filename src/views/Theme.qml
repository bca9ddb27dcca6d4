pragma Singleton
import QtQuick
import Tavlo
import Tavlo.Core

// The whole look: the light and dark colour tables, the roles and tints derived from them, the
// type scale, sizes, radii, spacings, strokes and timings. Views name a token here instead of
// writing a number or a colour, so one look is changed in one place. A theme change blends every
// colour role over `blend` ms.
QtObject {
    id: theme

    // One theme's colours. The roles below take the table in force and blend into the other's.
    component Palette: QtObject {
        required property color primary
        required property color textOnPrimary
        required property color primaryContainer
        required property color surface
        required property color textOnSurface
        required property color pageBackground
        required property color topBarIcon
        // Text that reports a failure on the page.
        required property color error
        // Text that asks for care, such as a price that may be out of date.
        required property color warning
    }

    readonly property Palette lightColors: Palette {
        primary: "#006400"
        textOnPrimary: "#FFFFFF"
        primaryContainer: "#FFFFFF"
        surface: "#FFFFFF"
        textOnSurface: "#1A1A1A"
        pageBackground: "#F0F5F2"
        topBarIcon: "#006400"
        error: "#B00020"
        warning: "#8A5300"
    }
    readonly property Palette darkColors: Palette {
        primary: "#FFD700"
        textOnPrimary: "#000000"
        primaryContainer: "#1E1E1E"
        surface: "#1E1E1E"
        textOnSurface: "#F5F5F5"
        pageBackground: "#121212"
        topBarIcon: "#FFFFFF"
        // Lighter than the usual #CF6679, which reads under 4.5:1 on a dialog or a tinted chip.
        error: "#E98A97"
        warning: "#FFB74D"
    }

    readonly property bool dark: ThemeProvider.isDark
    readonly property Palette colors: dark ? darkColors : lightColors

    // Base roles; each blends into the other theme's value.
    property color primary: colors.primary
    property color textOnPrimary: colors.textOnPrimary
    property color primaryContainer: colors.primaryContainer
    property color surface: colors.surface
    property color textOnSurface: colors.textOnSurface
    property color pageBackground: colors.pageBackground
    property color topBarIcon: colors.topBarIcon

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
    // The hint of an empty number field, drawn large and bold: WCAG's 3:1 for large text is
    // its floor, and it stays lighter than a typed figure.
    readonly property color placeholderText: Qt.alpha(textOnSurface, 0.5)
    readonly property color mutedIcon: Qt.alpha(textOnSurface, 0.3)
    // The faintest text of normal size, still 4.5:1 on every fill it is drawn on (tinted chips
    // and pills included) in both themes.
    readonly property color faintText: Qt.alpha(textOnSurface, 0.65)
    readonly property color fadedText: Qt.alpha(textOnSurface, 0.7)
    readonly property color softText: Qt.alpha(textOnSurface, 0.8)

    // Text roles of each theme: a failure reported on the page, and a warning.
    readonly property color error: colors.error
    readonly property color warning: colors.warning

    // Banners and bars, the same in both themes: the fill of each kind, and what is drawn on it.
    // The error fill is a bright red for a filled box, where the error role above is a text.
    readonly property color errorFill: "#FF5252"
    readonly property color successFill: "#4CAF50"
    readonly property color noticeGold: "#FFD700"
    readonly property color onAccent: "#FFFFFF" // text and spinner on a coloured bar or button
    // Text and close icon on a top banner or a red or green message bar: black reads on all
    // three fills, where white on the red or the green stays under 4.5:1.
    readonly property color onBanner: "#000000"
    readonly property color noFill: "transparent"
    readonly property color barEdgeShadow: Qt.rgba(0, 0, 0, dark ? 0.35 : 0.08) // under a raised top bar

    // The about screen's notice box: cream and brown in the light theme, dark amber and amber
    // in the dark one.
    readonly property color noticeFill: dark ? "#2B2616" : "#FFF9E6"
    readonly property color noticeText: dark ? "#FFD54F" : "#735600"
    readonly property color noticeTextSoft: Qt.alpha(noticeText, 0.9)

    // The calculator's backdrop in the dark theme, and the theme toggle's moon and sun.
    readonly property color backdropTop: "#0F0F0F"
    readonly property color backdropBottom: "#222222"
    readonly property color moon: "#9575CD"
    readonly property color sun: "#FFD54F"

    // A frosted frame: its rim, and the white it is veiled in, stronger in the light theme.
    readonly property color glassEdge: Qt.alpha("white", 0.2)
    readonly property color glassFill: Qt.alpha("white", dark ? 0.05 : 0.4)
    readonly property real glassBlur: 10
    // The opacities of an icon button's hover and press veils, in its icon's colour.
    readonly property real hoverOpacity: 0.08
    readonly property real pressOpacity: 0.16
    // The outline of a banner's action, in the banner's ink.
    readonly property real actionEdgeOpacity: 0.55
    // Figures that could not be refreshed are shown dimmed.
    readonly property real staleOpacity: 0.5
    // A page's scroll bar at rest, and how much of its view a click on its track moves it.
    readonly property real scrollRestOpacity: 0.6
    readonly property real scrollPageShare: 0.9

    readonly property string fontFamily: "Vazirmatn"
    readonly property string iconFontFamily: "Material Icons Round"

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
    // Line spacing of running text: a question, a paragraph, a long paragraph.
    readonly property real lineSnug: 1.4
    readonly property real lineRelaxed: 1.5
    readonly property real lineLoose: 1.6
    // The Latin name under the drawer's emblem is spaced out.
    readonly property real brandLetterSpacing: 4

    // Icon sizes.
    readonly property int iconXs: 18
    readonly property int iconS: 20
    readonly property int iconM: 24 // the default
    readonly property int iconL: 26
    readonly property int iconXl: 28
    readonly property int iconHero: 40

    // Heights of controls, and the sizes of fixed shapes.
    readonly property int topBarHeight: 64
    readonly property int fieldHeight: 64 // a labelled number field
    readonly property int buttonHeight: 56 // a page's main action
    readonly property int stripHeight: 52 // a wide outline button, the wage type strip, a drawer row
    readonly property int chipHeight: 44 // chips, menu entries, the panel's actions
    readonly property int dialogButtonHeight: 40
    readonly property int dialogButtonMinWidth: 64
    readonly property int dialogFilledButtonMinWidth: 96
    readonly property int basisButtonHeight: 84
    readonly property int pillHeight: 36 // the currency pill, the theme toggle
    readonly property int toggleWidth: 70
    // An on-off switch beside its label.
    readonly property int switchWidth: 44
    readonly property int switchHeight: 24
    readonly property int iconButtonSize: 48
    readonly property int closeButtonSize: 32
    readonly property int iconTile: 36 // the icon circle of a number field
    readonly property int iconTileLarge: 48 // the website card's icon square
    readonly property int logoPreview: 96 // the shop's logo on its settings screen
    readonly property int iconBox: 28 // the icon of a price basis button, or its spinner
    readonly property int heroCircle: 80 // a page header's icon circle
    readonly property int emblemCircle: 88 // the drawer's emblem
    readonly property int logoSize: 48
    readonly property int logoSourceSize: 96 // drawn sharp on a screen of twice the density
    readonly property int spinnerSize: 24
    readonly property int spinnerSizeLarge: 26
    readonly property real spinnerStroke: 2.5
    readonly property int accentBarWidth: 4 // the upright bar beside a heading
    readonly property int accentBarHeight: 20
    readonly property int cursorWidth: 2
    readonly property int menuWidth: 160
    readonly property int drawerWidth: 304
    readonly property int railWidth: 100 // the side navigation of a wide window
    readonly property int railIndicatorWidth: 56 // the pill behind the icon of the screen shown
    readonly property int railIndicatorHeight: 32
    readonly property int railItemHeight: 72
    readonly property int badgeHeight: 18 // a count beside an icon
    readonly property int scrollBarWidth: 14 // the track a page's scroll bar takes pointer input on
    readonly property int scrollThumbNarrow: 4
    readonly property int scrollThumbWide: 8 // under the pointer
    readonly property int scrollThumbMin: 32
    readonly property real drawerMaxShare: 0.82 // of a narrow window
    readonly property int dialogWidth: 420
    readonly property int questionDialogWidth: 380
    // The save dialog, no larger than this in a large window; and the least height its list of
    // files keeps in the smallest.
    readonly property int fileDialogWidth: 560
    readonly property int fileDialogHeight: 640
    readonly property int fileListMinHeight: 96
    readonly property int listRowHeight: 52 // a row of a list to pick from: icon, name, a line under
    // The history's wide list: its number, date and amount columns (the customer takes the rest).
    readonly property int historyNumberColumn: 72
    readonly property int historyDateColumn: 136
    readonly property int historyAmountColumn: 168
    readonly property int bannerActionHeight: 32 // an action's button on a banner
    readonly property int keyCapMinWidth: 88 // a key in the about screen's list of shortcuts

    // Strokes.
    readonly property real strokeThin: 1
    readonly property real strokeMedium: 1.5 // an outline button, the custom purity in force
    readonly property real strokeThick: 2 // a focused field, the drawer's emblem ring

    // Corner radii.
    readonly property int radiusBar: 2 // the accent bar beside a heading
    readonly property int radiusTip: 8
    readonly property int radiusBanner: 10 // the floating message bar
    readonly property int radiusChip: 12
    readonly property int radiusButton: 14
    readonly property int radiusCard: 16
    readonly property int radiusPill: 18
    readonly property int radiusPanel: 20
    readonly property int radiusDialog: 24

    // Spacings and margins. Two-letter steps lie between their neighbours.
    readonly property int gapXxs: 2
    readonly property int gapXs: 4
    readonly property int gapInset: 5 // the wage type strip's buttons inside it
    readonly property int gapXsm: 6
    readonly property int gapS: 8
    readonly property int gapSm: 10
    readonly property int gapM: 12
    readonly property int gapMl: 14
    readonly property int gapL: 16
    readonly property int gapXl: 20
    readonly property int gapXxl: 24
    readonly property int gapXxxl: 32

    // Page layout, in logical pixels.
    readonly property int twoColumnsFrom: 900 // the calculator's inputs and results side by side
    readonly property int outputBarWideFrom: 420 // an estimate's outputs three in a row
    readonly property int priceSwitchBesideFrom: 460 // the price field's mode switch beside it, not above
    readonly property int priceSwitchWidth: 116 // that switch, standing beside the field
    readonly property int purityFieldBesideFrom: 460 // the shop's typed purity beside its chips
    readonly property int railFrom: 900 // the window's width from which the side navigation stays
    readonly property int pageMaxWidth: 1200 // a page's content never grows wider; it centres
    readonly property int readingMaxWidth: 680 // a single column of text and fields
    readonly property int pageMargin: 16 // between the window's sides and the content
    readonly property int columnGap: 24 // between two columns
    readonly property int pageEndSpace: 36 // below the end of a long page
    // The window's first size and the smallest it may take (start-up's, from C++).
    readonly property int windowWidth: ViewTokens.windowWidth
    readonly property int windowHeight: ViewTokens.windowHeight
    readonly property int windowMinimumWidth: ViewTokens.windowMinimumWidth
    readonly property int windowMinimumHeight: ViewTokens.windowMinimumHeight

    // Durations, in milliseconds.
    readonly property int blend: 200 // the theme blend and every small state change
    readonly property int slide: ViewTokens.slide // the message bar coming and going (a C++ timer waits it out)
    readonly property int settle: 300 // a price basis button taking or losing the choice
    readonly property int entrance: 400 // the top banner sliding in
    readonly property int fadeIn: 800 // the calculator's content appearing
    readonly property int spin: 1000 // one turn of the spinner
    readonly property int tipDelay: 500 // hovering before a tooltip shows
    // Half a blink of a number field's cursor.
    readonly property int cursorBlink: 500
    // How far above its place a top banner starts its entrance, and how far below the window's
    // top it rests.
    readonly property int bannerDrop: 100
    readonly property int bannerTop: 10

    Behavior on primary  {
        ColorAnimation {
            duration: theme.blend
            easing.type: Easing.Linear
        }
    }
    Behavior on textOnPrimary  {
        ColorAnimation {
            duration: theme.blend
            easing.type: Easing.Linear
        }
    }
    Behavior on primaryContainer  {
        ColorAnimation {
            duration: theme.blend
            easing.type: Easing.Linear
        }
    }
    Behavior on surface  {
        ColorAnimation {
            duration: theme.blend
            easing.type: Easing.Linear
        }
    }
    Behavior on textOnSurface  {
        ColorAnimation {
            duration: theme.blend
            easing.type: Easing.Linear
        }
    }
    Behavior on pageBackground  {
        ColorAnimation {
            duration: theme.blend
            easing.type: Easing.Linear
        }
    }
    Behavior on topBarIcon  {
        ColorAnimation {
            duration: theme.blend
            easing.type: Easing.Linear
        }
    }

    // Keyboard focus: a ring just outside the focused control.
    readonly property color focusRing: primary
    readonly property int focusRingWidth: 2
    readonly property int focusRingGap: 3
    // The roundest a button's ring gets inside, whatever the button's own corners.
    readonly property int focusRingRadius: 13
    // What dims the page under a dialog or the drawer: always black, so the page sinks and the
    // dialog stands out in both themes.
    readonly property color scrim: Qt.rgba(0, 0, 0, dark ? 0.6 : 0.4)
    // A raised surface (dialog, menu, tooltip): a shade lighter than the surface in the dark
    // theme, where a shadow alone does not show, with a faint rim.
    readonly property color raisedSurface: dark ? "#2A2A2A" : surface
    readonly property color raisedEdge: dark ? Qt.alpha("white", 0.08) : hairline
    // How far soft shadows fall below their shapes, and how far inside the shape's edge their
    // blur starts, for a tighter shadow.
    readonly property real dropXs: 1
    readonly property real dropS: 2
    readonly property real dropM: 3
    readonly property real dropL: 4
    readonly property real dropXl: 6
    readonly property real shadowInsetS: 2
    readonly property real shadowInset: 4
    // Strength of the soft shadows: a field's faint one, a raised surface's and a glow's.
    readonly property real shadowFaint: dark ? 0.35 : 0.07
    readonly property real shadowRaised: dark ? 0.6 : 0.22
    readonly property real glowStrength: dark ? 0.35 : 0.3
}
