import QtQuick
import QtQuick.Controls
import QtTest
import Tavlo
import Tavlo.Core

// What a screen reader is told beyond the controls' names: headings, the texts that explain,
// units, the currency in force, the chosen entry, the selected screen and dialog titles.
HomeTestCase {
    name: "AccessibleRoles"

    function readable(i) {
        return i.visible && i.Accessible.name === i.text && (i.Accessible.role === Accessible.StaticText || i.Accessible.role === Accessible.Heading);
    }

    function test_headersAreHeadingsAndHintsAndUnitsAreReadable() {
        testBridge.setPriceReply(500, "", 0);
        const app = makeAppAfterFirstFetch();
        const screen = screenOf(app);
        const headers = findAll(screen, i => i.objectName === "sectionTitle");
        compare(headers.map(h => h.text), ["انتخاب مبنای قیمت", "مشخصات طلا", "تنظیمات اجرت"]);
        for (const h of headers) {
            compare(h.Accessible.role, Accessible.Heading, h.text);
            compare(h.Accessible.name, h.text);
        }
        for (const name of ["priceHint", "conversionHint"])
            verify(readable(item(app, name)), name);
        const units = findAll(screen, i => i.objectName === "unit" && i.visible);
        verify(units.length >= 5);
        for (const u of units)
            verify(readable(u), "unit " + u.text);
    }

    function test_currencyNamedWithItsUnitAndTheMenuChecksIt_data() {
        return [{
                "tag": "rial",
                "entry": "rialItem",
                "unit": "ریال",
                "checked": [true, false]
            }, {
                "tag": "toman",
                "entry": "tomanItem",
                "unit": "تومان",
                "checked": [false, true]
            }];
    }

    function test_currencyNamedWithItsUnitAndTheMenuChecksIt(data) {
        const app = makeAppAfterFirstFetch();
        chooseUnit(app, data.entry);
        const pill = item(app, "currencySelector");
        verify(pill.Accessible.name.endsWith(data.unit), pill.Accessible.name);
        compare(pill.Accessible.description, "تغییر واحد پول");
        mouseClick(pill);
        let toman = null;
        tryVerify(() => (toman = findByName(overlayOf(app), "tomanItem")) !== null);
        const rial = findByName(overlayOf(app), "rialItem");
        compare([rial, toman].map(e => e.Accessible.checkable), [true, true]);
        compare([rial, toman].map(e => e.Accessible.checked), data.checked);
        keyClick(Qt.Key_Escape);
    }

    function test_chipsOfALockedSelectorAreDisabled() {
        testBridge.setPriceReply(500, "", 0);
        const app = makeAppAfterFirstFetch();
        for (const name of ["chip750", "chip740"]) {
            verify(!item(app, name).enabled, name);
            compare(item(app, name).Accessible.description, "غیرفعال", name);
        }
        testBridge.setPriceReply(200, tenMillion, 0);
        screenOf(app).state.refreshInterval = 100;
        tryVerify(() => item(app, "chip740").enabled, 10000);
        compare(item(app, "chip740").Accessible.description, "");
    }

    function test_dialogsHaveTitlesAndReadableBodies_data() {
        return [{
                "tag": "karat conversion",
                "title": "تبدیل عیار طلا",
                "failing": true,
                "open": "karatConversionButton"
            }, {
                "tag": "unlock purity",
                "title": "تغییر عیار طلا",
                "failing": false,
                "open": "chip740"
            }];
    }

    function test_dialogsHaveTitlesAndReadableBodies(data) {
        if (data.failing)
            testBridge.setPriceReply(500, "", 0);
        const app = makeAppAfterFirstFetch();
        tap(app, data.open);
        const dialog = waitForDialog(app, data.title);
        const title = findByName(dialog, "dialogTitle");
        compare(title.Accessible.role, Accessible.Heading);
        compare(title.Accessible.name, data.title);
        compare(dialog.Accessible.name, data.title);
        verify(readable(findByName(dialog, "dialogBody")));
        keyClick(Qt.Key_Escape);
        waitForNoDialog(app, data.title);
    }

    function test_drawerIsNamedAndMarksTheScreenShown() {
        const app = makeApp();
        const layout = layoutOf(app);
        MainScaffoldKey.openDrawer();
        tryCompare(layout.drawer, "position", 1);
        const content = layout.drawer.contentItem;
        compare(layout.drawer.background.parent.Accessible.name, "منو");
        for (const name of ["drawerBrand", "drawerLatinBrand", "versionLabel"])
            verify(readable(findByName(content, name)), name);
        const selected = () => [0, 1, 2].map(i => findByName(content, "drawerItem" + i).Accessible.selected);
        compare(selected(), [true, false, false]);
        mouseClick(findByName(content, "drawerItem2"));
        tryCompare(layout.drawer, "position", 0);
        compare(selected(), [false, false, true]);
    }
}
