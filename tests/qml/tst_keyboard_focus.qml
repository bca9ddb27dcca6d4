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
        const app = makeAppAfterFirstFetch();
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
}
