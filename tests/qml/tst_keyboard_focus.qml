import QtQuick
import QtQuick.Controls
import QtTest
import Tavlo
import Tavlo.Core

// Every control that Tab reaches shows a ring while it has the keyboard, on the calculator, in
// its dialog, its menu and the drawer; a press with the pointer shows none.
HomeTestCase {
    name: "KeyboardFocus"

    // The ring of the focused control: its own, or that of the field or control around it.
    function ringAround(focused) {
        for (let i = focused, depth = 0; i && depth < 4; i = i.parent, ++depth) {
            const ring = findAll(i, r => r.objectName === "focusRing", []).find(r => {
                    // A ring of this item, not one of a control nested deeper inside it.
                    for (let p = r.parent, d = 0; p && d < 3; p = p.parent, ++d)
                        if (p === i)
                            return true;
                    return false;
                });
            if (ring)
                return ring;
        }
        return null;
    }

    // Tabs `steps` times from the window and reports every focused item that shows no ring.
    function tabWithoutRing(app, steps, within) {
        const missing = [];
        const seen = new Set();
        for (let k = 0; k < steps; ++k) {
            keyClick(Qt.Key_Tab);
            const focused = app.activeFocusItem;
            if (!focused || seen.has(focused))
                continue;
            seen.add(focused);
            if (within && !isInside(focused, within))
                missing.push("focus left " + within.objectName + " for " + focused);
            const ring = ringAround(focused);
            if (!ring || !ring.visible || !Qt.colorEqual(ring.border.color, Theme.primary))
                missing.push((focused.objectName || focused.Accessible.name || "?") + " " + focused);
        }
        verify(seen.size > 0, "Tab reached nothing");
        return missing;
    }

    function isInside(item, container) {
        for (let i = item; i; i = i.parent)
            if (i === container)
                return true;
        return false;
    }

    function test_everyTabStopOfTheCalculatorShowsItsRing() {
        testBridge.setPriceReply(500, "", 0);
        const app = makeAppAfterFirstFetch();
        // The failure look has every control the calculator can show, the conversion button too.
        compare(tabWithoutRing(app, 24), []);
    }

    function test_aPointerPressShowsNoRing() {
        const app = makeAppAfterFirstFetch();
        tap(app, "calculateButton");
        const ring = findByName(item(app, "calculateButton"), "focusRing");
        verify(ring);
        verify(!ring.visible);
    }

    function test_dialogMenuAndDrawerShowTheirRings() {
        testBridge.setPriceReply(500, "", 0);
        const app = makeAppAfterFirstFetch(drawerWidth);
        tap(app, "karatConversionButton");
        const dialog = waitForDialog(app, "تبدیل عیار طلا");
        compare(tabWithoutRing(app, 5, dialog), []);
        keyClick(Qt.Key_Escape);
        waitForNoDialog(app, "تبدیل عیار طلا");
        const pill = item(app, "currencySelector");
        pill.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Space);
        let toman = null;
        tryVerify(() => (toman = findByName(overlayOf(app), "tomanItem")) !== null);
        const menu = popupItemOf(app, toman);
        waitUntilEntered(menu, "unit menu");
        keyClick(Qt.Key_Down);
        keyClick(Qt.Key_Down);
        const entry = app.activeFocusItem;
        verify(entry.objectName === "rialItem" || entry.objectName === "tomanItem", String(entry));
        verify(ringAround(entry) && ringAround(entry).visible, "menu entry ring");
        keyClick(Qt.Key_Escape);
        tryVerify(() => !menu.visible);
        const layout = layoutOf(app);
        MainScaffoldKey.openDrawer();
        tryCompare(layout.drawer, "position", 1);
        for (const index of [0, 1, 2]) {
            const row = findByName(layout.drawer.contentItem, "drawerItem" + index);
            row.forceActiveFocus(Qt.TabFocusReason);
            verify(ringAround(row) && ringAround(row).visible, "drawer row " + index);
        }
    }

    // Opened from the keyboard and closed again, a dialog, the menu or the drawer gives the
    // keyboard back to the control that opened it, and the next Tab goes on from there.
    function test_focusComesBackToTheOpener_data() {
        return [{
                "tag": "dialog closed with Esc",
                "opener": "karatConversionButton",
                "close": Qt.Key_Escape
            }, {
                "tag": "dialog closed by its cancel button",
                "opener": "karatConversionButton",
                "close": "plainButton"
            }, {
                "tag": "menu closed with Esc",
                "opener": "currencySelector",
                "close": Qt.Key_Escape
            }, {
                "tag": "menu entry chosen",
                "opener": "currencySelector",
                "close": [Qt.Key_Down, Qt.Key_Return]
            }, {
                "tag": "drawer closed with Esc",
                "opener": "menuButton",
                "close": Qt.Key_Escape
            }];
    }

    function test_focusComesBackToTheOpener(data) {
        testBridge.setPriceReply(500, "", 0);
        const app = makeAppAfterFirstFetch(data.opener === "menuButton" ? drawerWidth : undefined);
        const opener = item(app, data.opener);
        scrollTo(app, opener);
        opener.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Return);
        // Whatever opened takes the keyboard away from the opener.
        tryVerify(() => app.activeFocusItem !== opener && isInside(app.activeFocusItem, overlayOf(app)), 5000, "the popup has the keyboard");
        const popupItem = popupItemOf(app, app.activeFocusItem);
        waitUntilEntered(popupItem, data.tag);
        if (typeof data.close === "string")
            mouseClick(findByName(popupItem, data.close));
        else
            for (const key of [].concat(data.close))
                keyClick(key);
        tryVerify(() => !popupItem.visible, 5000, "closed");
        tryVerify(() => app.activeFocusItem === opener, 5000, "focus on " + app.activeFocusItem);
        const ring = ringAround(opener);
        verify(ring && ring.visible, "the opener shows its ring again");
        const next = opener.nextItemInFocusChain(true);
        keyClick(Qt.Key_Tab);
        compare(app.activeFocusItem, next);
    }

    // A row of the drawer that changes the screen: the button that opened the drawer went with
    // the old screen, so the new screen's own menu button takes the keyboard.
    function test_aScreenChosenInTheDrawerLeavesFocusOnItsMenuButton() {
        const app = makeAppAfterFirstFetch(drawerWidth);
        const layout = layoutOf(app);
        item(app, "menuButton").forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Return);
        tryVerify(() => app.activeFocusItem && app.activeFocusItem.objectName === "drawerItem0");
        keyClick(Qt.Key_Tab);
        compare(app.activeFocusItem.objectName, "drawerItem1");
        keyClick(Qt.Key_Return);
        tryCompare(layout.drawer, "position", 0);
        tryVerify(() => app.activeFocusItem && app.activeFocusItem.objectName === "menuButton", 5000, String(app.activeFocusItem));
        verify(isInside(app.activeFocusItem, screenOf(app)), "the about screen's own button");
    }

    // A card or a link is a Tab stop with its ring, and Enter or Space opens its address.
    function test_cardsAndLinksAreTabStopsThatOpen_data() {
        return [{
                "tag": "price source link",
                "screen": 1,
                "name": "priceSourceLink",
                "key": Qt.Key_Return
            }, {
                "tag": "website card",
                "screen": 2,
                "name": "websiteCard",
                "key": Qt.Key_Space
            }];
    }

    function test_cardsAndLinksAreTabStopsThatOpen(data) {
        testBridge.clearOpenedUrls();
        const app = makeApp();
        layoutOf(app).onItemTapped(data.screen);
        tryVerify(() => findByName(screenOf(app), data.name) !== null);
        const target = findByName(screenOf(app), data.name);
        findByName(screenOf(app), "menuButton").forceActiveFocus(Qt.TabFocusReason);
        let steps = 0;
        while (app.activeFocusItem !== target && steps++ < 20)
            keyClick(Qt.Key_Tab);
        compare(app.activeFocusItem, target);
        const ring = ringAround(target);
        verify(ring && ring.visible, "ring");
        keyClick(data.key);
        compare(testBridge.openedUrls.length, 1);
        testBridge.clearOpenedUrls();
    }
}
