import QtQuick
import QtQuick.Controls
import QtTest
import Tavlo
import Tavlo.Core

// What a user sees of the price's time under the live card, and the copy and PDF buttons of
// the results panel, reached with the keyboard.
HomeTestCase {
    id: testCase
    name: "HomeEstimate"

    function test_priceTimeLineUnderTheCard_data() {
        return [{
                "tag": "reply with its time",
                "withTime": true
            }, {
                "tag": "reply without a time",
                "withTime": false
            }, {
                "tag": "reply two hours old",
                "withTime": true,
                "hoursOld": 2
            }];
    }

    function test_priceTimeLineUnderTheCard(data) {
        const reply = {
            "status": "successful",
            "gold_18k_rial": 10000000
        };
        if (data.withTime)
            reply.updated_at = new Date(Date.now() - (data.hoursOld || 0) * 3600000).toISOString();
        testBridge.setPriceReply(200, JSON.stringify(reply), 0);
        const app = makeAppAfterFirstFetch();
        const line = item(app, "priceTimeLine");
        compare(line.visible, data.withTime);
        if (!data.withTime)
            return;
        compare(line.Accessible.name, line.text);
        // Over an hour old: the prices themselves are dimmed, with the warning beside them.
        const old = !!data.hoursOld;
        for (const name of ["newGoldItem", "usedGoldItem"]) {
            const value = findByName(item(app, name), "priceValue");
            const mark = findByName(item(app, name), "priceMark");
            compare(mark.visible, old, name);
            // A Text keeps its colour at 8 bits a channel, so colours are compared as drawn.
            compare(String(value.color), String(old ? Theme.fadedText : Theme.primary), name);
            compare(value.Accessible.description.endsWith("، این قیمت بیش از یک ساعت پیش به\u200Cروز شده است"), old);
        }
        if (old)
            return;
        verify(line.text.startsWith("به\u200Cروزرسانی قیمت: ساعت "), line.text);
        const card = item(app, "livePriceCard");
        // The card lays the line out when it next draws, which the fetch's end does not wait for.
        waitForRendering(card);
        verify(line.mapToItem(card, 0, 0).y > 0 && line.height > 0, "under the prices");
    }

    function test_estimateButtonsAreNamedAndReachedByKeyboard() {
        const app = makeAppAfterFirstFetch();
        typeInto(app, "weightField", "2.5");
        typeInto(app, "wagePercentField", "20");
        tap(app, "calculateButton");
        const panel = item(app, "resultsPanel");
        tryVerify(() => panel.visible && panel.height > 0);
        const copy = item(app, "copyButton");
        const pdf = item(app, "pdfButton");
        compare([copy.Accessible.name, pdf.Accessible.name], ["کپی", "ذخیره PDF"]);
        compare([copy.Accessible.role, pdf.Accessible.role], [Accessible.Button, Accessible.Button]);
        app.requestActivate();
        item(app, "calculateButton").forceActiveFocus();
        keyClick(Qt.Key_Tab);
        verify(copy.activeFocus, "Tab from the calculate button reaches the copy button");
        keyClick(Qt.Key_Space);
        tryVerify(() => bannerTexts(app).indexOf("کپی شد") >= 0);
        keyClick(Qt.Key_Tab);
        verify(pdf.activeFocus, "the next Tab reaches the PDF button");
        keyClick(Qt.Key_Return);
        // The app's save dialog, made on demand; closing it saves nothing.
        waitForDialog(app, "ذخیره PDF");
        keyClick(Qt.Key_Escape);
        waitForNoDialog(app, "ذخیره PDF");
        compare(bannerTexts(app).filter(t => t.indexOf("PDF") >= 0 || t.indexOf("ذخیره") >= 0), []);
    }

    function boxOf(app, target) {
        const p = target.mapToItem(app.contentItem, 0, 0);
        return {
            "top": p.y,
            "bottom": p.y + target.height
        };
    }

    // Calculating never needs a scroll: the action is in view wherever the page rests, and in
    // one column the result is brought up into view.
    function test_calculateInReachAndItsResultInView_data() {
        return [{
                "tag": "360x560",
                "width": 360,
                "height": 560
            }, {
                "tag": "1120x760",
                "width": 1120,
                "height": 760
            }, {
                "tag": "1920x1080",
                "width": 1920,
                "height": 1080
            }];
    }

    function test_calculateInReachAndItsResultInView(data) {
        const app = makeAppAfterFirstFetch();
        app.width = data.width;
        app.height = data.height;
        tryCompare(app.contentItem, "height", data.height);
        typeInto(app, "weightField", "2");
        const page = item(app, "homePage");
        page.contentY = 0;
        waitForRendering(app.contentItem);
        const button = item(app, "calculateButton");
        let box = boxOf(app, button);
        verify(box.top >= 64 && box.bottom <= data.height, "calculate at " + box.top);
        mouseClick(button);
        tryVerify(() => resultsShown(app));
        // The total, the line under it and both actions.
        tryVerify(() => {
                const total = boxOf(app, item(app, "totalWithTaxValue"));
                return total.top >= 64 && total.bottom <= data.height && !page.moving;
            }, 5000, "total in view");
        waitForRendering(app.contentItem);
        box = boxOf(app, item(app, "totalWithTaxValue"));
        verify(box.top >= 64 && box.bottom <= data.height, "total at " + box.top);
    }

    // A moved input leaves the panel visibly out of date, its copy and PDF waiting, until the
    // next calculation; the panel lists the inputs it came from as the copy prints them.
    function test_aMovedInputMarksTheResultsOutOfDate() {
        const app = makeAppAfterFirstFetch();
        const state = screenOf(app).state;
        typeInto(app, "weightField", "2.5");
        tap(app, "calculateButton");
        tryVerify(() => resultsShown(app));
        const note = item(app, "staleNote");
        const total = item(app, "totalWithTaxValue");
        const copy = item(app, "copyButton");
        const lines = findAll(item(app, "resultInputs"), i => i.objectName === "inputLine").map(i => i.text);
        compare(lines, state.resultInputs);
        verify(lines.indexOf("وزن طلا: ۲.۵ گرم") >= 0, lines);
        verify(!note.visible);
        verify(copy.enabled && item(app, "pdfButton").enabled);
        verify(Qt.colorEqual(total.color, Theme.primary));
        typeInto(app, "weightField", "5");
        verify(note.visible);
        compare(findByName(note, "staleText").text, state.staleResultsText);
        verify(!copy.enabled && !item(app, "pdfButton").enabled);
        // A Text keeps its colour at 8 bits a channel, so it is compared as drawn.
        compare(String(total.color), String(Theme.fadedText));
        compare(findAll(item(app, "resultInputs"), i => i.objectName === "inputLine").map(i => i.text), lines);
        keyClick(Qt.Key_Return, Qt.ControlModifier);
        tryVerify(() => !note.visible);
        verify(copy.enabled);
        verify(state.resultInputs.indexOf("وزن طلا: ۲.۵۵ گرم") >= 0, state.resultInputs);
    }

    function saveDialogOf(app) {
        const dialog = waitForDialog(app, "ذخیره PDF");
        const name = findByName(dialog, "nameField");
        tryVerify(() => name.activeFocus, 5000, "the name field has the keyboard");
        return dialog;
    }

    // Enter in the name saves, Esc cancels; a taken name is replaced only on a yes, and Esc
    // on that question leaves the file and goes back to the name. Saved, the banner opens
    // the folder.
    function test_saveDialogByKeyboard_data() {
        return [{
                "tag": "Esc cancels",
                "taken": false,
                "keys": [Qt.Key_Escape],
                "file": ""
            }, {
                "tag": "Enter saves",
                "taken": false,
                "keys": [Qt.Key_Return],
                "file": "%PDF-"
            }, {
                "tag": "taken: Esc on the question, then Esc",
                "taken": true,
                "keys": [Qt.Key_Return, Qt.Key_Escape, Qt.Key_Escape],
                "file": "old"
            }, {
                "tag": "taken: replaced on a yes",
                "taken": true,
                "keys": [Qt.Key_Return, "yes"],
                "file": "%PDF-"
            }];
    }

    function test_saveDialogByKeyboard(data) {
        const folder = testBridge.newFolder();
        testBridge.storeValue("estimateFolder", folder);
        const app = makeAppAfterFirstFetch();
        typeInto(app, "weightField", "2.5");
        tap(app, "calculateButton");
        tap(app, "pdfButton");
        const dialog = saveDialogOf(app);
        const field = findByName(dialog, "nameField");
        compare(field.Accessible.name, "نام فایل");
        compare(findByName(dialog, "upButton").Accessible.name, "پوشهٔ بالاتر");
        verify(field.text.startsWith("برآورد قیمت طلا ۱۴"), field.text);
        if (data.taken) {
            verify(testBridge.writeFile(folder + "/old.pdf", "old"));
            field.selectAll();
            testBridge.typeText("old");
        }
        for (const key of data.keys) {
            if (key === "yes") {
                const question = waitForDialog(app, "جایگزینی فایل");
                mouseClick(findByName(question, "filledButton"));
                continue;
            }
            if (data.taken && key === Qt.Key_Escape && dialogTitled(app, "جایگزینی فایل")) {
                keyClick(key);
                waitForNoDialog(app, "جایگزینی فایل");
                tryVerify(() => field.activeFocus, 5000, "back to the name");
                continue;
            }
            keyClick(key);
            if (data.taken && key === Qt.Key_Return)
                waitForDialog(app, "جایگزینی فایل");
        }
        waitForNoDialog(app, "ذخیره PDF");
        const names = testBridge.fileNames(folder);
        if (data.file === "") {
            compare(names, []);
            compare(bannerTexts(app).filter(t => t.indexOf("ذخیره") >= 0), []);
            return;
        }
        compare(names.length, 1, names);
        compare(testBridge.fileText(folder + "/" + names[0]).substring(0, data.file.length), data.file);
        if (data.file === "old")
            return;
        tryVerify(() => bannerTexts(app).indexOf("فایل PDF ذخیره شد") >= 0);
        const banner = banners(app).find(b => findByName(b, "messageLabel").text === "فایل PDF ذخیره شد");
        const actions = findAll(banner, i => i.objectName === "bannerAction");
        compare(actions.map(a => a.Accessible.name), ["باز کردن فایل", "باز کردن پوشه"]);
        testBridge.clearOpenedUrls();
        mouseClick(actions[1]);
        compare(testBridge.openedUrls, ["file://" + folder]);
    }
}
