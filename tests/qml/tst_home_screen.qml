import QtQuick
import QtQuick.Controls
import QtTest
import Tavlo
import Tavlo.Core

// The calculator's form as a user drives it: typing, the calculate button and its results,
// the currency pill, the wage mode, the theme toggle, a return through the drawer, and the
// names that screen readers get.
HomeTestCase {
    id: testCase
    name: "HomeScreen"

    // The price service is down, so no fetch writes into the fields while the test types.
    function makeOfflineApp() {
        testBridge.setPriceReply(500, "", 0);
        const app = makeAppAfterFirstFetch();
        verify(screenOf(app).state.priceFetchFailed);
        // The failure shows the conversion button and its hint above the form: let the page lay
        // them out before a test measures or scrolls it.
        waitForRendering(app.contentItem);
        return app;
    }

    function test_typedDigitsShowAsGroupedPersianDigits_data() {
        return [{
                "tag": "latin",
                "typed": "1234",
                "shown": "۱,۲۳۴"
            }, {
                "tag": "persian",
                "typed": "۱۲۳۴",
                "shown": "۱,۲۳۴"
            }, {
                "tag": "arabic-indic",
                "typed": "١٢٣٤",
                "shown": "۱,۲۳۴"
            }, {
                "tag": "fraction",
                "typed": "1234.5",
                "shown": "۱,۲۳۴.۵"
            }, {
                "tag": "letters and a minus are refused",
                "typed": "-1a2",
                "shown": "۱۲"
            }];
    }

    function test_typedDigitsShowAsGroupedPersianDigits(data) {
        const app = makeOfflineApp();
        const input = inputOf(app, "weightField");
        const hint = findByName(input, "hint");
        compare(input.text, "");
        verify(hint.visible);
        compare(hint.text, "۰");
        typeInto(app, "weightField", data.typed);
        compare(input.text, data.shown);
        compare(screenOf(app).state.weight, data.shown);
        verify(!hint.visible);
        clearField(app, "weightField");
        compare(input.text, "");
        verify(hint.visible);
    }

    function test_calculateShowsTheBreakdownAndACurrencySwitchConvertsTheForm() {
        const app = makeOfflineApp();
        // A first run: the saved percentages are the defaults.
        compare(inputOf(app, "profitField").text, "۷");
        compare(inputOf(app, "taxField").text, "۱۰");
        compare(inputOf(app, "wagePercentField").text, "");
        verify(!resultsShown(app));
        typeInto(app, "priceField", "10000000");
        typeInto(app, "weightField", "2.5");
        typeInto(app, "wagePercentField", "20");
        tap(app, "calculateButton");
        const panel = item(app, "resultsPanel");
        tryVerify(() => panel.visible && panel.height > 0);
        compare(resultValues(app), ["۲,۰۰۰,۰۰۰ ریال", "۲۸۴,۰۰۰ ریال", "۳۲,۱۰۰,۰۰۰ ریال", "۷۱۰,۰۰۰ ریال", "۳۲,۸۱۰,۰۰۰ ریال", "مبنای محاسبه: ۱۰,۰۰۰,۰۰۰ ریال"]);
        // A successful calculation keeps the percentages for the next run.
        compare(["profit", "tax", "wage"].map(k => testBridge.storedValue(k)), ["7", "10", "20"]);
        chooseUnit(app, "tomanItem");
        compare(findByName(item(app, "currencySelector"), "currentUnit").text, "تومان");
        tryVerify(() => !panel.visible);
        compare(inputOf(app, "priceField").text, "۱,۰۰۰,۰۰۰");
        compare(item(app, "priceField").unit, "تومان");
        compare(inputOf(app, "weightField").text, "۲.۵");

        // Enter in a field calculates, now in Toman.
        const weight = inputOf(app, "weightField");
        scrollTo(app, weight);
        mouseClick(weight);
        tryVerify(() => weight.activeFocus);
        keyClick(Qt.Key_Return);
        tryVerify(() => panel.visible);
        compare(resultValues(app), ["۲۰۰,۰۰۰ تومان", "۲۸,۴۰۰ تومان", "۳,۲۱۰,۰۰۰ تومان", "۷۱,۰۰۰ تومان", "۳,۲۸۱,۰۰۰ تومان", "مبنای محاسبه: ۱,۰۰۰,۰۰۰ تومان"]);

        // Choosing the unit in force changes nothing and keeps the panel.
        chooseUnit(app, "tomanItem");
        verify(panel.visible);
        compare(inputOf(app, "priceField").text, "۱,۰۰۰,۰۰۰");
    }

    function test_noBasePriceOnlyAsksForOne() {
        const app = makeOfflineApp();
        typeInto(app, "weightField", "2");
        tap(app, "calculateButton");
        tryVerify(() => banners(app).length === 1);
        compare(bannerTexts(app), ["لطفاً قیمت پایه را مشخص کنید"]);
        verify(!resultsShown(app));
        compare(testBridge.storedValue("profit"), "<absent>");
    }

    function test_keyboardReachesTheButtonsAndPressesThem() {
        const app = makeOfflineApp();
        app.requestActivate();
        const tax = inputOf(app, "taxField");
        tax.forceActiveFocus();
        keyClick(Qt.Key_Tab);
        const calculate = item(app, "calculateButton");
        verify(calculate.activeFocus, "Tab from the last field reaches the calculate button");
        // ... and the page scrolls it into sight, clear of the top bar.
        const page = item(app, "homePage");
        const shown = calculate.mapToItem(page, 0, 0);
        verify(shown.y >= 64 && shown.y + calculate.height <= page.height, "at " + shown.y);
        keyClick(Qt.Key_Space);
        tryVerify(() => banners(app).length === 1);
        compare(bannerTexts(app), ["لطفاً قیمت پایه را مشخص کنید"]);
        const byAmount = item(app, "wageAmountButton");
        byAmount.forceActiveFocus();
        keyClick(Qt.Key_Return);
        verify(screenOf(app).state.isWageByAmount);
    }

    function test_unitMenuOpensBelowThePillFromItsStartEdge() {
        const app = makeOfflineApp();
        const pill = item(app, "currencySelector");
        mouseClick(pill);
        let entry = null;
        tryVerify(() => (entry = findByName(overlayOf(app), "rialItem")) !== null);
        const menu = popupItemOf(app, entry);
        waitUntilEntered(menu, "unit menu");
        const pillBox = pill.mapToItem(overlayOf(app), 0, 0);
        verify(menu.y >= pillBox.y + pill.height);
        // Right to left: the menu's right edge lines up with the pill's.
        compare(Math.round(menu.x + menu.width), Math.round(pillBox.x + pill.width));
        const entries = ["rialItem", "tomanItem"].map(n => findByName(menu, n));
        compare(entries.map(e => e.text), ["ریال", "تومان"]);
        verify(entries[0].mapToItem(menu, 0, 0).y < entries[1].mapToItem(menu, 0, 0).y);
        keyClick(Qt.Key_Escape);
        tryVerify(() => !menu.visible);
    }

    function test_wageModeSwitchesTheWageField_data() {
        return [{
                "tag": "rial",
                "unitItem": "rialItem",
                "label": "اجرت ریالی",
                "unit": "ریال"
            }, {
                "tag": "toman",
                "unitItem": "tomanItem",
                "label": "اجرت تومانی",
                "unit": "تومان"
            }];
    }

    function test_wageModeSwitchesTheWageField(data) {
        const app = makeOfflineApp();
        typeInto(app, "wagePercentField", "18");
        chooseUnit(app, data.unitItem);
        const percent = item(app, "wagePercentField");
        const amount = item(app, "wageAmountField");
        verify(percent.visible);
        verify(!amount.visible);
        tap(app, "wageAmountButton");
        tryVerify(() => amount.visible && !percent.visible);
        compare(amount.label, data.label);
        compare(amount.unit, data.unit);
        verify(item(app, "wageAmountButton").selected);
        typeInto(app, "wageAmountField", "150000");
        compare(amount.input.text, "۱۵۰,۰۰۰");
        tap(app, "wagePercentButton");
        tryVerify(() => percent.visible && !amount.visible);
        compare(percent.input.text, "۱۸");
        verify(item(app, "wagePercentButton").selected);
        // The amount typed before is still there for the next switch.
        compare(amount.input.text, "۱۵۰,۰۰۰");
    }

    function test_themeToggleSetsTheThemeAndTheThumbFollows_data() {
        return [{
                "tag": "moon half in dark: light",
                "start": ThemeProvider.Dark,
                "half": "firstHalf",
                "dark": false,
                "stored": "light"
            }, {
                "tag": "sun half in light: dark",
                "start": ThemeProvider.Light,
                "half": "secondHalf",
                "dark": true,
                "stored": "dark"
            }, {
                "tag": "sun half in dark: stays dark",
                "start": ThemeProvider.Dark,
                "half": "secondHalf",
                "dark": true,
                "stored": "dark"
            }];
    }

    function test_themeToggleSetsTheThemeAndTheThumbFollows(data) {
        ThemeProvider.setTheme(data.start);
        testBridge.resetStore();
        const app = makeOfflineApp();
        const toggle = item(app, "themeToggle");
        const thumb = findByName(toggle, "thumb");
        const first = findByName(toggle, "firstHalf");
        const second = findByName(toggle, "secondHalf");
        // Right to left: the first half (the moon) is the right one.
        compare(first.mapToItem(toggle, 0, 0).x, toggle.width / 2);
        compare(second.mapToItem(toggle, 0, 0).x, 0);
        compare(thumb.width, toggle.width / 2);
        tryCompare(thumb, "x", data.start === ThemeProvider.Dark ? toggle.width / 2 : 0);
        mouseClick(data.half === "firstHalf" ? first : second);
        compare(ThemeProvider.isDark, data.dark);
        compare(testBridge.storedValue("user_theme_mode"), data.stored);
        // Fixed ends: dark on the right, light on the left, whatever the reading order.
        tryCompare(thumb, "x", data.dark ? toggle.width / 2 : 0);
        tryCompare(thumb, "color", data.dark ? Theme.moon : Theme.sun);
    }

    function test_aReturnThroughTheDrawerStartsAfresh() {
        testBridge.storeValue("wage", "18");
        const app = makeAppAfterFirstFetch(drawerWidth);
        const layout = layoutOf(app);
        typeInto(app, "weightField", "3");
        clearField(app, "profitField");
        typeInto(app, "profitField", "9");
        chooseUnit(app, "tomanItem");
        tap(app, "chip740");
        mouseClick(findByName(waitForDialog(app, "تغییر عیار طلا"), "filledButton"));
        waitForNoDialog(app, "تغییر عیار طلا");
        compare(screenOf(app).state.purity, 740);
        // Saved meanwhile, as another calculation would have done.
        testBridge.storeValue("profit", "12");
        const first = screenOf(app);
        tap(app, "menuButton");
        tryCompare(layout.drawer, "position", 1);
        mouseClick(findByName(layout.drawer.contentItem, "drawerItem1"));
        tryVerify(() => screenOf(app) !== first && layout.drawer.position === 0);
        MainScaffoldKey.openDrawer();
        tryCompare(layout.drawer, "position", 1);
        mouseClick(findByName(layout.drawer.contentItem, "drawerItem0"));
        tryCompare(layout.drawer, "position", 0);
        waitForRendering(app.contentItem);
        compare(inputOf(app, "weightField").text, "");
        compare(inputOf(app, "profitField").text, "۱۲");
        compare(inputOf(app, "taxField").text, "۱۰");
        compare(inputOf(app, "wagePercentField").text, "۱۸");
        compare(inputOf(app, "customPurityField").text, "۷۵۰");
        verify(item(app, "chip750").chosen);
        compare(findByName(item(app, "currencySelector"), "currentUnit").text, "ریال");
        tryCompare(inputOf(app, "priceField"), "text", "۱۰,۰۰۰,۰۰۰");
    }

    function isActionable(i) {
        return i instanceof AbstractButton || i instanceof PlainButton || i instanceof TextField || i instanceof TextInput;
    }

    function unnamedControls(root) {
        return findAll(root, i => isActionable(i) && !(i.Accessible.name && i.Accessible.name.length)).map(i => (i.objectName || "?") + " " + i);
    }

    function test_everyControlIsNamedAndFiguresAreReadable() {
        testBridge.setPriceReply(500, "", 0);
        const app = makeAppAfterFirstFetch();
        // The failure look shows every control there is, the conversion button included.
        compare(unnamedControls(screenOf(app)), []);
        mouseClick(item(app, "currencySelector"));
        let toman = null;
        tryVerify(() => (toman = findByName(overlayOf(app), "tomanItem")) !== null);
        const menu = popupItemOf(app, toman);
        compare(unnamedControls(menu), []);
        compare(findByName(menu, "rialItem").Accessible.name, "ریال");
        compare(toman.Accessible.name, "تومان");
        keyClick(Qt.Key_Escape);
        tryVerify(() => !menu.visible);
        tap(app, "karatConversionButton");
        const karat = waitForDialog(app, "تبدیل عیار طلا");
        compare(unnamedControls(karat), []);
        compare(findByName(karat, "karatPriceField").input.Accessible.name, "قیمت ۱۸ عیار (۷۵۰)");
        mouseClick(findByName(karat, "plainButton"));
        waitForNoDialog(app, "تبدیل عیار طلا");

        // Back to a working service: prices arrive and a calculation shows its figures.
        testBridge.setPriceReply(200, tenMillion, 0);
        screenOf(app).state.refreshInterval = 100;
        tryVerify(() => !screenOf(app).state.priceFetchFailed, 10000);
        tap(app, "chip740");
        const unlock = waitForDialog(app, "تغییر عیار طلا");
        compare(unnamedControls(unlock), []);
        mouseClick(findByName(unlock, "plainButton"));
        waitForNoDialog(app, "تغییر عیار طلا");
        for (const [name, caption] of [["newGoldItem", "مظنه طلا (نو)"], ["usedGoldItem", "مظنه طلا (کارکرده)"]]) {
            const value = findByName(item(app, name), "priceValue");
            compare(value.Accessible.name, caption);
            compare(value.Accessible.description, value.text);
        }
        tap(app, "calculateButton");
        tryVerify(() => resultsShown(app));
        const rows = [["laborPerGramRow", "اجرت هر گرم"], ["taxPerGramRow", "مالیات ۱ گرم"], ["totalWithoutTaxRow", "ارزش کل بدون مالیات"], ["totalTaxRow", "کل مالیات"]];
        for (const [name, caption] of rows) {
            const value = findByName(item(app, name), "value");
            compare(value.Accessible.name, caption);
            compare(value.Accessible.description, value.text);
        }
        const total = item(app, "totalWithTaxValue");
        compare(total.Accessible.name, "ارزش کل با مالیات");
        compare(total.Accessible.description, total.text);
        const basis = item(app, "basisLine");
        verify(basis.Accessible.name.length > 0);
        compare(unnamedControls(screenOf(app)), []);
    }

    // Edges of an item in the window, to compare where blocks stand.
    function boxOf(app, target) {
        const p = target.mapToItem(app.contentItem, 0, 0);
        return {
            "left": p.x,
            "right": p.x + target.width,
            "top": p.y,
            "bottom": p.y + target.height
        };
    }

    function test_arrangementFollowsTheWindowWidth_data() {
        return [{
                "tag": "narrow",
                "width": 360,
                "height": 560,
                "columns": 1
            }, {
                "tag": "medium",
                "width": 1120,
                "height": 760,
                "columns": 2
            }, {
                "tag": "wide",
                "width": 1920,
                "height": 1080,
                "columns": 2
            }];
    }

    function test_arrangementFollowsTheWindowWidth(data) {
        const app = makeAppAfterFirstFetch();
        app.width = data.width;
        app.height = data.height;
        tryCompare(app.contentItem, "width", data.width);
        tryCompare(app.contentItem, "height", data.height);
        typeInto(app, "weightField", "2");
        tap(app, "calculateButton");
        tryVerify(() => resultsShown(app));
        const page = item(app, "homePage");
        page.contentY = 0;
        waitForRendering(app.contentItem);
        const card = boxOf(app, item(app, "livePriceCard"));
        const inputs = boxOf(app, item(app, "inputsColumn"));
        const results = boxOf(app, item(app, "resultsPanel"));
        const calculate = boxOf(app, item(app, "calculateButton"));
        if (data.columns === 1) {
            // One column: the live prices, the inputs, then the results, all as wide.
            verify(card.bottom <= inputs.top && calculate.bottom <= results.top);
            compare([inputs.left, results.left], [card.left, card.left]);
            compare([inputs.right, results.right], [card.right, card.right]);
            compare(card.left, 16);
        } else {
            // Inputs on the start side (the right, in Persian); the live prices and the
            // results beside them, the result in view without scrolling.
            verify(inputs.left > card.right && inputs.left > results.right);
            compare(Math.round(inputs.top), Math.round(card.top));
            verify(results.top > card.bottom && results.bottom <= data.height, results.bottom);
            // Centred beside the side navigation, and never wider than a desktop sheet.
            compare(Math.round(card.left + inputs.right), data.width - Theme.railWidth);
            verify(inputs.right - card.left <= 1200);
            verify(item(app, "resultsPlaceholder").visible === false);
        }

        // At the end of the inputs, the results are still beside them.
        page.contentY = page.contentHeight - page.height;
        waitForRendering(app.contentItem);
        const scrolled = boxOf(app, item(app, "resultsPanel"));
        if (data.columns === 2)
            verify(scrolled.top >= 64 && scrolled.bottom <= data.height, scrolled.top);
    }

    function test_resultsPlaceTellsWhatToDoBeforeTheFirstCalculation() {
        const app = makeApp();
        const placeholder = item(app, "resultsPlaceholder");
        tryCompare(placeholder, "visible", true);
        app.width = 360;
        tryCompare(app.contentItem, "width", 360);
        compare(placeholder.visible, false); // one column: the results come below the inputs
    }

    function test_shortcutsCalculateFromAnywhereAndAskForThePrice() {
        const app = makeAppAfterFirstFetch();
        typeInto(app, "weightField", "2");
        const profit = inputOf(app, "profitField");
        profit.forceActiveFocus();
        keyClick(Qt.Key_Return, Qt.ControlModifier);
        tryVerify(() => resultsShown(app));
        const state = screenOf(app).state;
        let fetches = 0;
        const counter = () => fetches += 1;
        state.isLoadingNewChanged.connect(counter);
        keyClick(Qt.Key_F5);
        tryVerify(() => fetches >= 2); // busy, then done
        state.isLoadingNewChanged.disconnect(counter);
        verify(!resultsShown(app)); // a new base price, as its button gives
    }
}
