import QtQuick
import QtQuick.Controls
import QtTest
import Tavlo
import Tavlo.Core

TestCase {
    id: testCase
    name: "MainLayout"
    when: windowShown

    Component {
        id: appComponent
        OrnimoApp {
        }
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

    // A window narrower than the side navigation's width, where screens open the drawer, unless
    // a width is given.
    function makeApp(width) {
        const app = createTemporaryObject(appComponent, testCase, {
                "width": width ?? Theme.railFrom - 100
            });
        verify(app);
        tryVerify(() => app.contentItem.children.length > 0);
        return app;
    }

    function layoutOf(app) {
        return app.contentItem.children[0];
    }

    function openDrawer(layout) {
        MainScaffoldKey.openDrawer();
        tryCompare(layout.drawer, "position", 1);
    }

    function tapItem(layout, index) {
        const item = findByName(layout.drawer.contentItem, "drawerItem" + index);
        verify(item, "drawer item " + index);
        mouseClick(item);
    }

    function test_startsOnTheCalculatorWithItsItemHighlighted() {
        const app = makeApp();
        const layout = layoutOf(app);
        compare(layout.selectedIndex, 0);
        openDrawer(layout);
        const items = [0, 1, 2].map(i => findByName(layout.drawer.contentItem, "drawerItem" + i));
        compare(items.map(i => i.text), ["صفحه اصلی", "درباره اپلیکیشن", "تماس با ما"]);
        compare(items.map(i => i.selected), [true, false, false]);
        compare(findByName(layout.drawer.contentItem, "versionLabel").text, "v" + AppInfo.version);
    }

    function test_drawerOpensFromTheRightEdge() {
        const app = makeApp();
        const layout = layoutOf(app);
        openDrawer(layout);
        const background = layout.drawer.background;
        const origin = background.mapToItem(app.contentItem, 0, 0);
        compare(Math.round(origin.x + background.width), Math.round(app.contentItem.width));
    }

    function test_menuButtonOpensTheDrawer() {
        const app = makeApp();
        const layout = layoutOf(app);
        const menu = findByName(layout.currentScreen, "menuButton");
        verify(menu);
        compare(menu.Accessible.name, "منو");
        mouseClick(menu);
        tryCompare(layout.drawer, "position", 1);
    }

    function test_switchingDestroysTheScreenLeftAndAReturnStartsAfresh() {
        const app = makeApp();
        const layout = layoutOf(app);
        const first = layout.currentScreen;
        first.objectName = "touched";
        openDrawer(layout);
        tapItem(layout, 2);
        compare(layout.selectedIndex, 2);
        tryCompare(layout.drawer, "position", 0);
        verify(layout.currentScreen !== first);
        openDrawer(layout);
        compare(findByName(layout.drawer.contentItem, "drawerItem2").selected, true);
        tapItem(layout, 0);
        tryCompare(layout.drawer, "position", 0);
        verify(layout.currentScreen.objectName !== "touched");
    }

    function test_tappingTheShownScreenKeepsItsState() {
        const app = makeApp();
        const layout = layoutOf(app);
        const first = layout.currentScreen;
        first.objectName = "touched";
        openDrawer(layout);
        tapItem(layout, 0);
        tryCompare(layout.drawer, "position", 0);
        compare(layout.currentScreen, first);
        compare(layout.currentScreen.objectName, "touched");
    }

    function iconsWithoutGlyph(root) {
        const missing = [];
        const visit = item => {
            if (item instanceof Icon && item.name.length > 0 && item.text.length === 0)
                missing.push(item.name);
            const kids = item.children || [];
            for (let i = 0; i < kids.length; ++i)
                visit(kids[i]);
        };
        visit(root);
        return missing;
    }

    function test_everyIconNameHasItsGlyph() {
        const app = makeApp();
        const layout = layoutOf(app);
        for (const index of [0, 1, 2]) {
            openDrawer(layout);
            compare(iconsWithoutGlyph(layout.drawer.contentItem), [], "drawer");
            tapItem(layout, index);
            tryCompare(layout.drawer, "position", 0);
            compare(iconsWithoutGlyph(layout.currentScreen), [], "screen " + index);
        }
    }

    function test_windowIsTitledAndMirrored() {
        const app = makeApp();
        compare(app.title, "Tavlo");
        compare(app.LayoutMirroring.enabled, true);
        compare(app.locale.name, "fa_IR");
    }

    function test_shortcutsSwitchScreensAndTheme() {
        const app = makeApp();
        app.requestActivate();
        tryVerify(() => app.active);
        const layout = layoutOf(app);
        const pages = ["homePage", "aboutPage", "contactPage"];
        for (const index of [1, 2, 0]) {
            keyClick(Qt.Key_1 + index, Qt.ControlModifier);
            compare(layout.selectedIndex, index);
            tryVerify(() => findByName(layout.currentScreen, pages[index]));
        }
        const dark = Theme.dark;
        keyClick(Qt.Key_T, Qt.ControlModifier);
        compare(Theme.dark, !dark);
        keyClick(Qt.Key_T, Qt.ControlModifier);
        compare(Theme.dark, dark);
        // The about screen lists every shortcut.
        keyClick(Qt.Key_2, Qt.ControlModifier);
        tryVerify(() => findByName(layout.currentScreen, "shortcutList"));
        const list = findByName(layout.currentScreen, "shortcutList");
        const keys = [];
        const visit = item => {
            if (item.Accessible.role === Accessible.StaticText && item.Accessible.name.indexOf(": ") > 0)
                keys.push(item.Accessible.name.split(": ")[1]);
            const kids = item.children || [];
            for (let i = 0; i < kids.length; ++i)
                visit(kids[i]);
        };
        visit(list);
        compare(keys, ["Ctrl+Enter", "F5", "Ctrl+Shift+A", "Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Ctrl+6", "Ctrl+T", "Esc"]);
    }

    function test_contactAndAboutKeepAReadableColumn_data() {
        return [{
                "tag": "about",
                "index": 1,
                "page": "aboutPage"
            }, {
                "tag": "contact",
                "index": 2,
                "page": "contactPage"
            }];
    }

    function test_contactAndAboutKeepAReadableColumn(data) {
        const app = makeApp(1920);
        tryCompare(app.contentItem, "width", 1920);
        const layout = layoutOf(app);
        layout.onItemTapped(data.index);
        tryVerify(() => findByName(layout.currentScreen, data.page));
        const column = findByName(layout.currentScreen, data.page).contentItem.children[0];
        const origin = column.mapToItem(app.contentItem, 0, 0);
        verify(column.width <= 720, column.width);
        // Centred in what the side navigation leaves of the window.
        compare(Math.round(origin.x + column.width / 2), Math.round((1920 - Theme.railWidth) / 2));
    }

    function test_drawerWorksFromTheKeyboard() {
        const app = makeApp();
        app.requestActivate();
        tryVerify(() => app.active);
        const layout = layoutOf(app);
        const menu = findByName(layout.currentScreen, "menuButton");
        menu.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Space);
        tryCompare(layout.drawer, "position", 1);
        // The shown screen's row has the keys; Tab goes on to the next one, Enter chooses it.
        const rows = [0, 1, 2].map(i => findByName(layout.drawer.contentItem, "drawerItem" + i));
        tryVerify(() => rows[0].activeFocus);
        keyClick(Qt.Key_Tab);
        verify(rows[1].activeFocus);
        keyClick(Qt.Key_Return);
        compare(layout.selectedIndex, 1);
        tryCompare(layout.drawer, "position", 0);
        MainScaffoldKey.openDrawer();
        tryCompare(layout.drawer, "position", 1);
        tryVerify(() => rows[1].activeFocus);
        keyClick(Qt.Key_Escape);
        tryCompare(layout.drawer, "position", 0);
        compare(layout.selectedIndex, 1);
    }

    function railOf(layout) {
        tryVerify(() => findByName(layout, "navigationRail"));
        return findByName(layout, "navigationRail");
    }

    // From the side navigation's width on, it stays in view on the start side in place of the
    // menu button and the drawer; narrower, the drawer comes back.
    function test_wideWindowKeepsTheSideNavigation() {
        const app = makeApp(Theme.railFrom);
        const layout = layoutOf(app);
        const rail = railOf(layout);
        const origin = rail.mapToItem(app.contentItem, 0, 0);
        compare(Math.round(origin.x + rail.width), Math.round(app.contentItem.width));
        const screenOrigin = layout.currentScreen.mapToItem(app.contentItem, 0, 0);
        compare(Math.round(screenOrigin.x + layout.currentScreen.width), Math.round(app.contentItem.width - rail.width));
        tryVerify(() => findByName(layout.currentScreen, "menuButton"));
        verify(!findByName(layout.currentScreen, "menuButton").visible);
        compare(layout.drawer, null);
        const names = ["صفحه اصلی", "درباره اپلیکیشن", "تماس با ما", "برآورد", "تنظیمات فروشگاه", "تاریخچه"];
        const items = names.map((name, i) => findByName(rail, "railItem" + i));
        compare(items.map(i => i.Accessible.name), names);
        compare(items.map(i => i.Accessible.selected), [true, false, false, false, false, false]);
        compare(rail.Accessible.role, Accessible.PageTabList);
        mouseClick(items[2]);
        compare(layout.selectedIndex, 2);
        tryVerify(() => findByName(layout.currentScreen, "contactPage"));
        compare(items.map(i => i.Accessible.selected), [false, false, true, false, false, false]);
        compare(iconsWithoutGlyph(rail), []);
        app.width = Theme.railFrom - 1;
        tryVerify(() => !findByName(layout, "navigationRail"));
        tryVerify(() => findByName(layout.currentScreen, "menuButton")?.visible);
        mouseClick(findByName(layout.currentScreen, "menuButton"));
        tryCompare(layout.drawer, "position", 1);
        // The drawer lists the same screens, the shown one marked.
        const rows = names.map((name, i) => findByName(layout.drawer.contentItem, "drawerItem" + i));
        compare(rows.map(r => r.text), names);
        compare(rows.map(r => r.selected), [false, false, true, false, false, false]);
        app.width = Theme.railFrom + 100;
        tryCompare(layout.drawer, "position", 0);
        verify(railOf(layout).visible);
    }

    function test_sideNavigationWorksFromTheKeyboard() {
        const app = makeApp(Theme.railFrom + 200);
        app.requestActivate();
        tryVerify(() => app.active);
        const layout = layoutOf(app);
        const rail = railOf(layout);
        const first = findByName(rail, "railItem0");
        first.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Down);
        verify(findByName(rail, "railItem1").activeFocus);
        keyClick(Qt.Key_Down);
        keyClick(Qt.Key_Return);
        compare(layout.selectedIndex, 2);
        // The rail stays, and so does the keyboard on the row just chosen.
        tryVerify(() => findByName(layout.currentScreen, "contactPage"));
        verify(findByName(rail, "railItem2").activeFocus);
        keyClick(Qt.Key_Up);
        keyClick(Qt.Key_Space);
        compare(layout.selectedIndex, 1);
    }
}
