import QtQuick
import QtQuick.Controls
import QtTest
import Tavlo
import Tavlo.Core

// What the calculator's tests share: the whole app in its own window, the price service on a
// local server, and the moves of a user (scroll, tap, type) on the real screen.
TestCase {
    id: testCase
    when: windowShown

    // 10,000,000 Rial for one gram of 18 karat.
    readonly property string tenMillion: priceReply(10000000)

    function priceReply(rial) {
        return JSON.stringify({
                "status": "successful",
                "gold_18k_rial": rial
            });
    }

    Component {
        id: appComponent
        OrnimoApp {
        }
    }

    function init() {
        testBridge.resetStore();
        // Each test on a history of its own, not yet made: no price kept by an earlier test is
        // offered in this one.
        testBridge.useHistory(testBridge.newFolder() + "/history.sqlite");
        testBridge.setPriceReply(200, tenMillion, 0);
        ThemeProvider.setTheme(ThemeProvider.Light);
    }

    function findByName(item, name) {
        if (!item)
            return null;
        if (item.objectName === name)
            return item;
        const kids = item.children || [];
        for (let i = 0; i < kids.length; ++i) {
            const found = findByName(kids[i], name);
            if (found)
                return found;
        }
        return null;
    }

    function findAll(item, accept, out) {
        out = out || [];
        if (!item)
            return out;
        if (accept(item))
            out.push(item);
        const kids = item.children || [];
        for (let i = 0; i < kids.length; ++i)
            findAll(kids[i], accept, out);
        return out;
    }

    // The app window, active so that keys reach it, with the calculator shown; at the app's
    // first size unless a width is given.
    function makeApp(width) {
        const app = createTemporaryObject(appComponent, testCase, width ? {
                "width": width
            } : {});
        verify(app);
        app.requestActivate();
        tryVerify(() => app.active);
        tryVerify(() => layoutOf(app) && layoutOf(app).currentScreen);
        waitForRendering(app.contentItem);
        return app;
    }

    // The window's overlay, above every screen: popups and banners live there.
    function overlayOf(app) {
        return app.contentItem.Overlay.overlay;
    }

    // Narrower than the side navigation's width: the screens open the drawer.
    readonly property int drawerWidth: Theme.railFrom - 100

    function layoutOf(app) {
        return app.contentItem.children[0];
    }

    function screenOf(app) {
        return layoutOf(app).currentScreen;
    }

    // Waits for the first price fetch to have ended, one way or the other.
    function makeAppAfterFirstFetch(width) {
        const app = makeApp(width);
        const state = screenOf(app).state;
        tryVerify(() => state.newGoldPrice > 0 || state.priceFetchFailed, 10000);
        return app;
    }

    function item(app, name) {
        const found = findByName(screenOf(app), name);
        verify(found, name);
        return found;
    }

    // The results panel is made with the first result, so before that there is none.
    function resultsShown(app) {
        const panel = findByName(screenOf(app), "resultsPanel");
        return !!panel && panel.visible;
    }

    function scrollTo(app, target) {
        const page = findByName(screenOf(app), "homePage");
        const y = target.mapToItem(page.contentItem, 0, 0).y;
        page.contentY = Math.max(0, Math.min(y - 200, page.contentHeight - page.height));
        waitForRendering(app.contentItem);
    }

    function tap(app, target) {
        if (typeof target === "string")
            target = item(app, target);
        scrollTo(app, target);
        mouseClick(target);
    }

    // A GoldInputField's own text input, or any text field by name.
    function inputOf(app, name) {
        const found = item(app, name);
        return found.input || found;
    }

    // Taps into a field, goes to its end and types, as on a keyboard of any script.
    function typeInto(app, name, text) {
        const input = inputOf(app, name);
        scrollTo(app, input);
        mouseClick(input);
        tryVerify(() => input.activeFocus);
        keyClick(Qt.Key_End);
        testBridge.typeText(text);
        return input;
    }

    function clearField(app, name) {
        const input = inputOf(app, name);
        scrollTo(app, input);
        mouseClick(input);
        tryVerify(() => input.activeFocus);
        input.selectAll();
        keyClick(Qt.Key_Delete);
        return input;
    }

    // The popup item in the overlay that holds `inner`, or null.
    function popupItemOf(app, inner) {
        let popupItem = inner;
        while (popupItem && popupItem.parent !== overlayOf(app))
            popupItem = popupItem.parent;
        return popupItem;
    }

    // Lets a popup's entrance run, so taps land where the user sees them. Its easing may stop
    // a hair short of 1.
    function waitUntilEntered(popupItem, what) {
        tryVerify(() => popupItem.opacity > 0.999 && popupItem.scale > 0.999, 5000, what + " still entering");
    }

    // The shown dialog whose title reads `title`, as its popup item; null when there is none.
    function dialogTitled(app, title) {
        for (const label of findAll(overlayOf(app), i => i.text === title && i.visible)) {
            const popupItem = popupItemOf(app, label);
            if (popupItem && popupItem.visible)
                return popupItem;
        }
        return null;
    }

    function waitForDialog(app, title) {
        let dialog = null;
        tryVerify(() => (dialog = dialogTitled(app, title)) !== null, 5000, title);
        waitUntilEntered(dialog, title);
        waitForRendering(dialog);
        return dialog;
    }

    function waitForNoDialog(app, title) {
        tryVerify(() => dialogTitled(app, title) === null, 10000, title + " still shown");
        // Each opening makes its own dialog, which goes once closed.
        tryVerify(() => findAll(overlayOf(app), i => i.text === title).length === 0, 5000, title + " left behind");
    }

    function banners(app) {
        return findAll(overlayOf(app), i => i.objectName === "topNotification");
    }

    function bannerTexts(app) {
        return banners(app).map(b => findByName(b, "messageLabel").text);
    }

    // The currency pill's menu, as a user picks from it.
    function chooseUnit(app, itemName) {
        const pill = item(app, "currencySelector");
        mouseClick(pill);
        let entry = null;
        tryVerify(() => (entry = findByName(overlayOf(app), itemName)) !== null);
        const menu = popupItemOf(app, entry);
        waitUntilEntered(menu, "unit menu");
        waitForRendering(menu);
        mouseClick(entry);
        tryVerify(() => !menu.visible, 10000);
    }

    function resultValues(app) {
        return ["laborPerGramRow", "taxPerGramRow", "totalWithoutTaxRow", "totalTaxRow"].map(n => findByName(item(app, n), "value").text).concat([item(app, "totalWithTaxValue").text, item(app, "basisLine").text]);
    }
}
