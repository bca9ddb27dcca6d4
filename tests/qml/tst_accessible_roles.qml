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
        // Read in order: title, body, then the answers.
        const order = [findByName(dialog, "dialogTitle"), findByName(dialog, "dialogBody"), findByName(dialog, "filledButton")].map(i => popupChildOf(dialog, i));
        const children = Array.from(dialog.children);
        verify(children.indexOf(order[0]) < children.indexOf(order[1]) && children.indexOf(order[1]) < children.indexOf(order[2]), children.join(" "));
        keyClick(Qt.Key_Escape);
        waitForNoDialog(app, data.title);
    }

    // The child of the dialog's popup item that holds `inner`.
    function popupChildOf(popupItem, inner) {
        let i = inner;
        while (i && i.parent !== popupItem)
            i = i.parent;
        return i;
    }

    function test_drawerIsNamedAndMarksTheScreenShown() {
        const app = makeApp(drawerWidth);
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

    // A choice among a few is a radio button: the chosen one checked, the others not, so a
    // screen reader says of each whether it is chosen.
    function test_choicesAreRadioButtonsCheckedWhenChosen_data() {
        return [{
                "tag": "purity",
                "names": ["chip750", "chip740"],
                "first": [true, false],
                "pick": "chip740"
            }, {
                "tag": "price basis",
                "names": ["newGoldButton", "usedGoldButton"],
                "first": [false, false],
                "pick": "usedGoldButton"
            }, {
                "tag": "wage type",
                "names": ["wagePercentButton", "wageAmountButton"],
                "first": [true, false],
                "pick": "wageAmountButton"
            }];
    }

    function test_choicesAreRadioButtonsCheckedWhenChosen(data) {
        const app = makeAppAfterFirstFetch();
        const chips = data.names.map(n => item(app, n));
        for (const chip of chips)
            compare(chip.Accessible.role, Accessible.RadioButton, chip.objectName);
        const checked = () => chips.map(c => c.Accessible.checked);
        compare(checked(), data.first);
        tap(app, data.pick);
        // The purity asks first; yes takes the new one.
        const unlock = dialogTitled(app, "تغییر عیار طلا");
        if (unlock || data.tag === "purity") {
            const dialog = waitForDialog(app, "تغییر عیار طلا");
            mouseClick(findByName(dialog, "filledButton"));
            waitForNoDialog(app, "تغییر عیار طلا");
        }
        tryVerify(() => checked()[1], 5000, data.pick);
        compare(checked(), [false, true]);
    }

    // Banners, message bars and a new result are alerts, read out as they come; a bar that
    // shows nothing is not in the tree.
    function test_bannersBarsAndResultsAreAlerts() {
        const app = makeAppAfterFirstFetch();
        const alert = item(app, "resultAlert");
        compare(alert.Accessible.role, Accessible.AlertMessage);
        verify(!alert.visible && alert.Accessible.ignored, "no result yet, nothing to tell");
        typeInto(app, "weightField", "2");
        screenOf(app).state.calculate();
        tryVerify(() => alert.visible);
        verify(!alert.Accessible.ignored);
        verify(alert.Accessible.name.indexOf(screenOf(app).state.totalWithTaxText) >= 0, alert.Accessible.name);
        // A second calculation is told again: the alert shows afresh.
        let shownAgain = false;
        const watch = () => {
            if (alert.visible)
                shownAgain = true;
        };
        alert.visibleChanged.connect(watch);
        screenOf(app).state.calculate();
        tryVerify(() => shownAgain && alert.visible);
        alert.visibleChanged.disconnect(watch);
        screenOf(app).state.copyEstimate();
        let banner = null;
        tryVerify(() => (banner = banners(app).find(b => b.Accessible.name === "کپی شد")) !== undefined);
        compare(banner.Accessible.role, Accessible.AlertMessage);
        // The contact page's bar: out of the tree until it shows, then an alert with its text.
        layoutOf(app).onItemTapped(2);
        tryVerify(() => findByName(screenOf(app), "messageBar") !== null);
        const bar = findByName(screenOf(app), "messageBar");
        verify(bar.Accessible.ignored, "an empty bar is no alert");
        screenOf(app).contactState.submitMessage();
        tryVerify(() => bar.visible);
        verify(!bar.Accessible.ignored);
        compare(bar.Accessible.role, Accessible.AlertMessage);
        compare(bar.Accessible.name, "لطفاً تمام فیلدها را پر کنید");
    }

    // A field is read by its name alone: the hint it shows is that name, so it is not read
    // again as a description.
    function test_contactFieldsAreNotReadTwice() {
        const app = makeApp();
        layoutOf(app).onItemTapped(2);
        tryVerify(() => findByName(screenOf(app), "nameField") !== null);
        // As when a screen reader comes, where Qt gives controls their descriptions.
        testBridge.setAccessibilityActive(true);
        for (const name of ["nameField", "emailField", "messageFieldInput"]) {
            const field = findByName(screenOf(app), name);
            verify(field.Accessible.name.length > 0, name);
            compare(field.Accessible.description, "", name);
        }
        testBridge.setAccessibilityActive(false);
    }

    // While the purities rest (no live price), the typed purity is read-only and says so, as
    // the chips beside it do.
    function test_customPurityRestsWithTheChips() {
        testBridge.setPriceReply(500, "", 0);
        const app = makeAppAfterFirstFetch();
        const field = item(app, "customPurityField");
        verify(field.readOnly);
        compare(field.Accessible.description, "غیرفعال");
        testBridge.setPriceReply(200, tenMillion, 0);
        screenOf(app).state.refreshInterval = 100;
        tryVerify(() => !field.readOnly, 10000);
        compare(field.Accessible.description, "");
    }

    // The about page's footer is read too: copyright and version.
    function test_aboutFooterIsReadable() {
        const app = makeApp();
        layoutOf(app).onItemTapped(1);
        tryVerify(() => findByName(screenOf(app), "versionFooter") !== null);
        for (const name of ["copyrightFooter", "versionFooter", "developmentBuildNote"])
            verify(readable(findByName(screenOf(app), name)), name);
    }
}
