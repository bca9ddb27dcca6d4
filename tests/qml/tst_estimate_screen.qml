import QtQuick
import QtQuick.Controls
import QtTest
import Tavlo
import Tavlo.Core

// The estimate screen as a user works it: old gold entered through its form, lines reordered
// from the keyboard, a line removed and put back, the estimate kept, and the outputs offered
// (printing only where lp is).
HomeTestCase {
    id: testCase
    name: "EstimateScreen"

    function init() {
        testBridge.resetStore();
        testBridge.setPriceReply(200, tenMillion, 0);
        ThemeProvider.setTheme(ThemeProvider.Light);
        EstimateSession.clear();
    }

    function cleanup() {
        testBridge.restorePath();
        EstimateSession.clear();
    }

    // The app with the estimate screen shown.
    function makeEstimateApp() {
        const app = makeApp();
        layoutOf(app).onItemTapped(3);
        tryVerify(() => findByName(screenOf(app), "estimatePage") !== null);
        waitForRendering(app.contentItem);
        return app;
    }

    // Layouts settle when the window next draws: only then is the target where it will be.
    function showIn(app, target) {
        waitForRendering(app.contentItem);
        const page = item(app, "estimatePage");
        const y = target.mapToItem(page.contentItem, 0, 0).y;
        page.contentY = Math.max(0, Math.min(y - 120, page.contentHeight - page.height));
        waitForRendering(app.contentItem);
    }

    function press(app, target) {
        if (typeof target === "string")
            target = item(app, target);
        showIn(app, target);
        mouseClick(target);
    }

    function cards(app) {
        return findAll(screenOf(app), i => i.objectName === "lineCard" && i.visible);
    }

    function headings(app) {
        return cards(app).map(c => c.heading);
    }

    // Old gold through the form, at a price typed per gram of 18 karat, in Rial.
    function enterOldGold(app, grams, description) {
        press(app, "addOldGoldButton");
        const dialog = waitForDialog(app, "افزودن طلای کهنه");
        const field = name => findByName(dialog, name);
        const type = (name, text) => {
            const target = field(name).input || field(name);
            // The form scrolls in a short window: the keyboard reaches a field wherever it lies.
            target.forceActiveFocus(Qt.TabFocusReason);
            tryVerify(() => target.activeFocus, 5000, name);
            testBridge.typeText(text);
        };
        type("descriptionField", description);
        type("weightField", grams);
        // The price is typed, whatever the live price the calculator handed on.
        if (!field("typedPriceChip").selected)
            mouseClick(field("typedPriceChip"));
        verify(field("typedPriceChip").selected);
        type("priceField", "10000000");
        const value = field("lineValue");
        mouseClick(findByName(dialog, "filledButton"));
        waitForNoDialog(app, "افزودن طلای کهنه");
        return value;
    }

    function test_oldGoldEnteredThroughTheForm() {
        const app = makeEstimateApp();
        verify(item(app, "emptyState").visible);
        compare(item(app, "emptyText").Accessible.name, screenOf(app).state.emptyText);
        press(app, "addOldGoldButton");
        const dialog = waitForDialog(app, "افزودن طلای کهنه");
        // The shop's usual purity, 740, unless it says otherwise.
        verify(findByName(dialog, "purityChip1").selected);
        const weight = findByName(dialog, "weightField").input;
        tryVerify(() => weight.activeFocus, 2000, "the keyboard starts at the weight");
        testBridge.typeText("10");
        // The live 18-karat price the calculator received (10,000,000 Rial from the test
        // service) is the one offered first, with nothing to type.
        tryVerify(() => findByName(dialog, "marketPriceChip").selected, 5000, "the live price chosen");
        verify(!findByName(dialog, "priceField").visible);
        // The value follows the typing, as it will be printed.
        tryCompare(findByName(dialog, "lineValue"), "text", "۹۸,۶۶۶,۶۶۷ ریال");
        mouseClick(findByName(dialog, "purityChip0"));
        tryCompare(findByName(dialog, "lineValue"), "text", "۱۰۰,۰۰۰,۰۰۰ ریال");
        mouseClick(findByName(dialog, "filledButton"));
        waitForNoDialog(app, "افزودن طلای کهنه");
        compare(headings(app), ["۱. طلای کهنه"]);
        verify(!item(app, "emptyState").visible);
        compare(item(app, "dueLabel").text, "مبلغ قابل پرداخت به مشتری");
        compare(item(app, "dueValue").text, "۱۰۰,۰۰۰,۰۰۰ ریال");
        compare(item(app, "dueValue").Accessible.name, "مبلغ قابل پرداخت به مشتری");
        compare(item(app, "dueWords").text, "یکصد میلیون ریال");
        // The line is still there after the screen was left and shown again.
        layoutOf(app).onItemTapped(0);
        layoutOf(app).onItemTapped(3);
        tryVerify(() => findByName(screenOf(app), "estimatePage") !== null);
        compare(headings(app), ["۱. طلای کهنه"]);
    }

    // A refused form says why and stays, and the estimate is as it was.
    function test_refusedFormStays() {
        const app = makeEstimateApp();
        press(app, "addOldGoldButton");
        const dialog = waitForDialog(app, "افزودن طلای کهنه");
        mouseClick(findByName(dialog, "filledButton"));
        tryCompare(findByName(dialog, "formProblem"), "text", "وزن را وارد کنید.");
        verify(findByName(dialog, "formProblem").visible);
        verify(dialogTitled(app, "افزودن طلای کهنه") !== null);
        keyClick(Qt.Key_Escape);
        waitForNoDialog(app, "افزودن طلای کهنه");
        compare(cards(app).length, 0);
    }

    function test_reorderFromTheKeyboard() {
        const app = makeEstimateApp();
        enterOldGold(app, "1", "a");
        enterOldGold(app, "2", "b");
        enterOldGold(app, "3", "c");
        compare(headings(app), ["۱. a (طلای کهنه)", "۲. b (طلای کهنه)", "۳. c (طلای کهنه)"]);
        app.requestActivate();
        cards(app)[0].forceActiveFocus();
        keyClick(Qt.Key_Down, Qt.AltModifier);
        compare(headings(app), ["۱. b (طلای کهنه)", "۲. a (طلای کهنه)", "۳. c (طلای کهنه)"]);
        // The keyboard went with the line.
        verify(cards(app)[1].activeFocus, "the keyboard follows the moved line");
        keyClick(Qt.Key_Down, Qt.AltModifier);
        keyClick(Qt.Key_Down, Qt.AltModifier); // the last line goes no further
        compare(headings(app), ["۱. b (طلای کهنه)", "۲. c (طلای کهنه)", "۳. a (طلای کهنه)"]);
        verify(cards(app)[2].activeFocus);
        // The buttons do the same, and say which line they move.
        const up = findByName(cards(app)[2], "moveUpButton");
        compare(up.Accessible.name, "بالا بردن ردیف ۳ (Alt+↑)");
        press(app, up);
        compare(headings(app), ["۱. b (طلای کهنه)", "۲. a (طلای کهنه)", "۳. c (طلای کهنه)"]);
        verify(!findByName(cards(app)[0], "moveUpButton").enabled);
    }

    function test_removeAndUndo() {
        const app = makeEstimateApp();
        enterOldGold(app, "1", "a");
        enterOldGold(app, "2", "b");
        const remove = findByName(cards(app)[0], "removeButton");
        compare(remove.Accessible.name, "حذف ردیف ۱");
        press(app, remove);
        compare(headings(app), ["۱. b (طلای کهنه)"]);
        const bar = item(app, "undoBar");
        tryVerify(() => bar.visible && bar.opacity > 0.99);
        compare(item(app, "undoMessage").text, "ردیف «a» حذف شد");
        compare(bar.Accessible.role, Accessible.AlertMessage);
        mouseClick(item(app, "undoButton"));
        compare(headings(app), ["۱. a (طلای کهنه)", "۲. b (طلای کهنه)"]);
        tryVerify(() => !bar.visible);
    }

    // Ctrl+S keeps the estimate: the banner says so and the head shows its number; an edit then
    // makes it a new estimate, and the head says that too.
    function test_keptFromTheKeyboard() {
        const app = makeEstimateApp();
        enterOldGold(app, "1", "a");
        const keep = item(app, "keepButton");
        compare(keep.Accessible.name, "ذخیره در تاریخچه");
        app.requestActivate();
        cards(app)[0].forceActiveFocus();
        keyClick(Qt.Key_S, Qt.ControlModifier);
        tryVerify(() => bannerTexts(app).some(t => /^برآورد شماره [۰-۹]+ در تاریخچه ذخیره شد$/.test(t)), 10000);
        const number = screenOf(app).state.statusText;
        verify(number.startsWith("شماره برآورد: "), number);
        verify(!keep.enabled);
        verify(keep.text.startsWith("ذخیره‌شده، شماره "));
        verify(!item(app, "changedNote").visible);
        mouseClick(item(app, "mesghalSwitch"));
        tryVerify(() => item(app, "changedNote").visible);
        verify(keep.enabled);
        compare(findByName(cards(app)[0], "rowValue").text, "۱ گرم (۰.۲۱۷ مثقال)");
    }

    function test_outputsOfferedAsTheSystemAllows_data() {
        return [{
                "tag": "without lp",
                "lp": false
            }, {
                "tag": "with lp",
                "lp": true
            }];
    }

    function test_outputsOfferedAsTheSystemAllows(data) {
        testBridge.setLpPresent(data.lp);
        const app = makeEstimateApp();
        const names = ["keepButton", "copyButton", "pdfButton", "receiptButton", "receiptWidth0", "receiptWidth1"];
        for (const name of names) {
            const button = item(app, name);
            verify(button.visible, name);
            compare(button.Accessible.name, button.text, name);
            // Nothing to hand out yet.
            if (name !== "receiptWidth0" && name !== "receiptWidth1")
                verify(!button.enabled, name);
        }
        compare(item(app, "printButton").visible, data.lp);
        enterOldGold(app, "1", "a");
        verify(item(app, "copyButton").enabled);
        // The receipt's width is remembered.
        press(app, "receiptWidth1");
        compare(testBridge.storedValue("receipt_width"), "58");
        if (!data.lp)
            return;
        press(app, "printButton");
        const dialog = waitForDialog(app, "چاپ برآورد");
        verify(findByName(dialog, "layoutChip0").selected);
        const list = findByName(dialog, "printerList");
        tryVerify(() => list.visible && list.count === 1);
        keyClick(Qt.Key_Escape);
        waitForNoDialog(app, "چاپ برآورد");
    }

    // Copying keeps the estimate first and says both.
    function test_copyKeepsFirst() {
        const app = makeEstimateApp();
        enterOldGold(app, "1", "a");
        app.requestActivate();
        item(app, "copyButton").forceActiveFocus();
        keyClick(Qt.Key_C, Qt.ControlModifier | Qt.ShiftModifier);
        tryVerify(() => bannerTexts(app).some(t => /^برآورد شماره [۰-۹]+ در تاریخچه ذخیره و کپی شد$/.test(t)), 10000);
        verify(screenOf(app).state.isKept);
    }
}
