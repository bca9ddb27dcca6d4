import QtQuick
import QtQuick.Controls
import QtTest
import Tavlo
import Tavlo.Core

// Looks that regress quietly: the send button's foreground, the room a message bar leaves
// for the form, chips that keep their width, the failure hint and the dimmed page behind a
// dialog, in both themes.
HomeTestCase {
    id: testCase
    name: "FinishLook"
    width: 360
    height: 560

    Component {
        id: contactComponent
        ContactUsScreen {
            width: testCase.width
            height: testCase.height
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
        }
    }

    function themes_data() {
        return [{
                "tag": "light",
                "mode": ThemeProvider.Light,
                "dark": false
            }, {
                "tag": "dark",
                "mode": ThemeProvider.Dark,
                "dark": true
            }];
    }

    function useTheme(data) {
        ThemeProvider.setTheme(data.mode);
        tryCompare(Theme, "dark", data.dark);
        // Let the blend between the themes end.
        tryVerify(() => Qt.colorEqual(Theme.primary, Theme.colors.primary));
    }

    function makeContact() {
        const screen = createTemporaryObject(contactComponent, testCase.Window.window.contentItem);
        waitForRendering(screen);
        return screen;
    }

    function test_sendButtonIsDarkOnGoldAndWhiteOnGreen_data() {
        return themes_data();
    }

    function test_sendButtonIsDarkOnGoldAndWhiteOnGreen(data) {
        useTheme(data);
        const label = findByName(makeContact(), "sendLabel");
        // The foreground of every filled button, readable on it: dark on gold, light on green.
        verify(Qt.colorEqual(label.color, Theme.textOnPrimary), String(label.color));
        verify(testBridge.contrastRatio(label.color, Theme.primary) >= 4.5);
        compare(testBridge.luminance(label.color) < testBridge.luminance(Theme.primary), data.dark);
    }

    function test_aMessageBarNeverCoversTheSendButton() {
        const screen = makeContact();
        const page = findByName(screen, "contactPage");
        const button = findByName(screen, "sendButton");
        // The form scrolled to its end, the button resting at the bottom of the window.
        page.contentY = page.contentHeight - page.height;
        waitForRendering(screen);
        mouseClick(button); // empty fields: the red bar comes up
        const host = findByName(screen, "messageBarHost");
        const bar = findByName(screen, "messageBar");
        tryVerify(() => host.queue.showing && host.room > 0);
        // Where the bar comes to rest, whatever its slide has reached.
        const barTop = screen.height - bar.height - host.margin;
        const buttonBottom = () => button.mapToItem(screen, 0, button.height).y;
        tryVerify(() => buttonBottom() <= barTop, 2000, buttonBottom() + " > " + barTop);
        // While the bar shows, the page can still scroll the whole form clear of it.
        page.contentY = page.contentHeight - page.height;
        waitForRendering(screen);
        verify(host.queue.showing);
        verify(buttonBottom() <= barTop);
    }

    function test_theFailureHintIsInTheErrorColourWithAnIcon_data() {
        return themes_data();
    }

    function test_theFailureHintIsInTheErrorColourWithAnIcon(data) {
        useTheme(data);
        testBridge.setPriceReply(500, "", 0);
        const app = makeAppAfterFirstFetch();
        const hint = item(app, "priceHint");
        verify(Qt.colorEqual(hint.color, Theme.error), String(hint.color));
        verify(testBridge.contrastRatio(hint.color, Theme.pageBackground) >= 4.5);
        verify(item(app, "priceHintIcon").visible);
        verify(hint.font.pixelSize >= Theme.fontBody);
    }

    function test_chipsKeepTheirWidthsWhenChosen() {
        const app = makeAppAfterFirstFetch();
        const chips = ["chip750", "chip740"].map(n => item(app, n));
        const before = chips.map(c => c.width);
        // Choosing the other chip turns its label bold and the first one's regular.
        tap(app, chips[1]);
        mouseClick(findByName(waitForDialog(app, "تغییر عیار طلا"), "filledButton"));
        waitForNoDialog(app, "تغییر عیار طلا");
        tryVerify(() => chips[1].chosen && !chips[0].chosen);
        waitForRendering(app.contentItem);
        compare(chips.map(c => c.width), before);
    }

    function test_theDialogDimsThePageWithBlack_data() {
        return themes_data();
    }

    function test_theDialogDimsThePageWithBlack(data) {
        useTheme(data);
        testBridge.setPriceReply(500, "", 0);
        const app = makeAppAfterFirstFetch();
        tap(app, "karatConversionButton");
        const dialog = waitForDialog(app, "تبدیل عیار طلا");
        const veil = Array.from(overlayOf(app).children).find(c => c !== dialog && c.visible && c.color !== undefined && c.width === overlayOf(app).width);
        verify(veil, "no veil over the page");
        compare([veil.color.r, veil.color.g, veil.color.b], [0, 0, 0]);
        verify(veil.color.a >= 0.4);
        // The dialog stands above the dimmed page: lighter than the surface in the dark theme.
        const fill = findByName(dialog, "raisedFill");
        verify(Qt.colorEqual(fill.color, Theme.raisedSurface), String(fill.color));
        if (data.dark)
            verify(testBridge.luminance(fill.color) > testBridge.luminance(Theme.surface));
        else
            verify(Qt.colorEqual(fill.color, Theme.surface));
        keyClick(Qt.Key_Escape);
        waitForNoDialog(app, "تبدیل عیار طلا");
    }

    // Every text colour of the theme against every fill it is drawn on reaches WCAG AA, faded
    // captions included, in both themes: 4.5:1, or 3:1 for the large bold hint of an empty
    // number field.
    function test_everyTextColourIsReadableOnItsFills_data() {
        return themes_data();
    }

    function test_everyTextColourIsReadableOnItsFills(data) {
        useTheme(data);
        // A tint over the page, as a resting chip or a pill draws it.
        const over = (tint, base) => Qt.tint(base, tint);
        const pageTexts = ["textOnSurface", "softText", "fadedText", "faintText", "primary", "error", "warning"];
        const pageFills = {
            "surface": Theme.surface,
            "pageBackground": Theme.pageBackground,
            "raisedSurface": Theme.raisedSurface,
            "primaryWash": over(Theme.primaryWash, Theme.pageBackground),
            "primaryVeil": over(Theme.primaryVeil, Theme.pageBackground),
            "primaryTile": over(Theme.primaryTile, Theme.surface)
        };
        const pairs = [];
        for (const fill in pageFills) {
            for (const text of pageTexts)
                pairs.push([text, Theme[text], fill, pageFills[fill]]);
            pairs.push(["placeholderText", Theme.placeholderText, fill, pageFills[fill], 3]);
        }
        pairs.push(["textOnPrimary", Theme.textOnPrimary, "primary", Theme.primary]);
        pairs.push(["noticeText", Theme.noticeText, "noticeFill", Theme.noticeFill]);
        pairs.push(["noticeTextSoft", Theme.noticeTextSoft, "noticeFill", Theme.noticeFill]);
        for (const fill of ["errorFill", "successFill", "noticeGold"]) {
            pairs.push(["onBanner", Theme.onBanner, fill, Theme[fill]]);
        }
        const failing = pairs.filter(p => testBridge.contrastRatio(p[1], p[3]) < (p[4] || 4.5)).map(p => p[0] + " on " + p[2] + ": " + testBridge.contrastRatio(p[1], p[3]).toFixed(2));
        compare(failing, []);
    }

    // The warning box takes the theme's colours: a dark box in the dark theme, never a cream
    // one, with its text readable on it.
    function test_theWarningBoxFollowsTheTheme_data() {
        return themes_data();
    }

    function test_theWarningBoxFollowsTheTheme(data) {
        useTheme(data);
        compare(testBridge.luminance(Theme.noticeFill) < testBridge.luminance(Theme.noticeText), data.dark);
        compare(testBridge.luminance(Theme.noticeFill) < 0.1, data.dark);
    }
}
