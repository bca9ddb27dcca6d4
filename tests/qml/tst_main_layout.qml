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

    function makeApp() {
        const app = createTemporaryObject(appComponent, testCase);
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
        compare(keys, ["Ctrl+Enter", "F5", "Ctrl+Shift+A", "Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Ctrl+T", "Esc"]);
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
        const app = makeApp();
        app.width = 1920;
        tryCompare(app.contentItem, "width", 1920);
        const layout = layoutOf(app);
        layout.onItemTapped(data.index);
        tryVerify(() => findByName(layout.currentScreen, data.page));
        const column = findByName(layout.currentScreen, data.page).contentItem.children[0];
        const origin = column.mapToItem(app.contentItem, 0, 0);
        verify(column.width <= 720, column.width);
        compare(Math.round(origin.x + column.width / 2), 960);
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
}
