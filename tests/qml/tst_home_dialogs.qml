import QtQuick
import QtQuick.Controls
import QtTest
import Tavlo
import Tavlo.Core

// The calculator's two dialogs: the purity unlock question and the karat conversion.
HomeTestCase {
    id: testCase
    name: "HomeDialogs"

    readonly property string unlockTitle: "تغییر عیار طلا"
    readonly property string karatTitle: "تبدیل عیار طلا"

    function answer(app, dialog, how) {
        if (how === "escape")
            keyClick(Qt.Key_Escape);
        else if (how === "outside")
            mouseClick(app.contentItem, 10, app.height - 10);
        else
            mouseClick(findByName(dialog, how));
        waitForNoDialog(app, unlockTitle);
    }

    function test_chipWhileLockedAsksFirst_data() {
        return [{
                "tag": "no",
                "how": "plainButton",
                "purity": 750,
                "field": "۱۰,۰۰۰,۰۰۰",
                "locked": true
            }, {
                "tag": "escape",
                "how": "escape",
                "purity": 750,
                "field": "۱۰,۰۰۰,۰۰۰",
                "locked": true
            }, {
                "tag": "tap outside",
                "how": "outside",
                "purity": 750,
                "field": "۱۰,۰۰۰,۰۰۰",
                "locked": true
            }, {
                "tag": "yes",
                "how": "filledButton",
                "purity": 740,
                "field": "۹,۸۶۶,۶۶۷",
                "locked": false
            }];
    }

    function test_chipWhileLockedAsksFirst(data) {
        const app = makeAppAfterFirstFetch();
        const state = screenOf(app).state;
        tryCompare(inputOf(app, "priceField"), "text", "۱۰,۰۰۰,۰۰۰");
        tap(app, "chip740");
        const dialog = waitForDialog(app, unlockTitle);
        verify(findAll(dialog, i => i.text === "این فیلد به صورت خودکار بر اساس انتخاب شما (نو یا دست دوم) تنظیم شده است. آیا میخواهید آن را به صورت دستی تغییر دهید؟").length === 1);
        compare(findByName(dialog, "plainButton").text, "خیر");
        compare(findByName(dialog, "filledButton").text, "بله");
        answer(app, dialog, data.how);
        compare(state.purity, data.purity);
        compare(state.isPurityLocked, data.locked);
        compare(inputOf(app, "customPurityField").text, String(data.purity).replace(/\d/g, d => "۰۱۲۳۴۵۶۷۸۹"[d]));
        compare(inputOf(app, "priceField").text, data.field);
        verify(item(app, data.purity === 740 ? "chip740" : "chip750").chosen);

        // Unlocked, a chip changes the purity without asking again.
        if (!data.locked) {
            tap(app, "chip750");
            tryCompare(state, "purity", 750);
            verify(dialogTitled(app, unlockTitle) === null);
        }
    }

    function test_typedPurityWhileLocked_data() {
        return [{
                "tag": "no puts back the decimal form",
                "how": "plainButton",
                "rest": "",
                "custom": "۷۵۰.۰",
                "purity": 750,
                "field": "۱۰,۰۰۰,۰۰۰"
            }, {
                "tag": "yes applies each keystroke",
                "how": "filledButton",
                "rest": "05",
                "custom": "۷۰۵",
                "purity": 705,
                "field": "۹,۴۰۰,۰۰۰"
            }];
    }

    function test_typedPurityWhileLocked(data) {
        const app = makeAppAfterFirstFetch();
        const state = screenOf(app).state;
        tryCompare(inputOf(app, "priceField"), "text", "۱۰,۰۰۰,۰۰۰");
        const custom = inputOf(app, "customPurityField");
        scrollTo(app, custom);
        mouseClick(custom);
        tryVerify(() => custom.activeFocus);
        custom.selectAll();
        testBridge.typeText("7");
        const dialog = waitForDialog(app, unlockTitle);
        answer(app, dialog, data.how);
        if (data.rest.length) {
            custom.forceActiveFocus();
            keyClick(Qt.Key_End);
            testBridge.typeText(data.rest);
        }
        compare(custom.text, data.custom);
        compare(state.purity, data.purity);
        compare(inputOf(app, "priceField").text, data.field);
    }

    function test_karatConversion_data() {
        return [{
                "tag": "empty fields: stays open",
                "price": "",
                "purity": "",
                "how": "filledButton",
                "stays": true
            }, {
                "tag": "zero purity: stays open",
                "price": "10000000",
                "purity": "0",
                "how": "filledButton",
                "stays": true
            }, {
                "tag": "rial 585",
                "price": "10000000",
                "purity": "585",
                "how": "filledButton",
                "field": "۷,۸۰۰,۰۰۰",
                "custom": "۵۸۵",
                "banner": "قیمت با موفقیت بر اساس عیار ۵۸۵.۰ تبدیل شد"
            }, {
                "tag": "toman 740.5",
                "unitItem": "tomanItem",
                "price": "1000000",
                "purity": "740.5",
                "how": "filledButton",
                "field": "۹۸۷,۳۳۳",
                "custom": "۷۴۰.۵",
                "banner": "قیمت با موفقیت بر اساس عیار ۷۴۰.۵ تبدیل شد"
            }, {
                "tag": "cancel",
                "price": "10000000",
                "purity": "585",
                "how": "plainButton"
            }, {
                "tag": "escape",
                "price": "10000000",
                "purity": "585",
                "how": "escape"
            }];
    }

    function test_karatConversion(data) {
        testBridge.setPriceReply(500, "", 0);
        const app = makeAppAfterFirstFetch();
        const state = screenOf(app).state;
        if (data.unitItem)
            chooseUnit(app, data.unitItem);
        clearField(app, "priceField");
        testBridge.typeText("123");
        tap(app, "karatConversionButton");
        const dialog = waitForDialog(app, karatTitle);
        const priceInput = findByName(dialog, "karatPriceField").input;
        const purityInput = findByName(dialog, "karatPurityField").input;
        compare([priceInput.text, purityInput.text], ["", ""]);
        compare(findByName(dialog, "karatPriceField").unit, data.unitItem ? "تومان" : "ریال");

        // The keyboard goes straight to the price.
        tryVerify(() => priceInput.activeFocus);
        testBridge.typeText(data.price);
        mouseClick(purityInput);
        tryVerify(() => purityInput.activeFocus);
        testBridge.typeText(data.purity);
        if (data.how === "escape")
            keyClick(Qt.Key_Escape);
        else
            mouseClick(findByName(dialog, data.how));
        if (data.stays) {
            waitForRendering(app.contentItem);
            verify(dialogTitled(app, karatTitle) !== null);
            mouseClick(findByName(dialog, "plainButton"));
        }
        waitForNoDialog(app, karatTitle);
        const applied = !!data.banner;
        compare(inputOf(app, "priceField").text, applied ? data.field : "۱۲۳");
        compare(inputOf(app, "customPurityField").text, applied ? data.custom : "۷۵۰");
        if (applied)
            tryVerify(() => banners(app).length === 1);
        compare(bannerTexts(app), applied ? [data.banner] : []);
        if (applied)
            verify(Qt.colorEqual(banners(app)[0].color, Theme.noticeGold), String(banners(app)[0].color));
        // The conversion leaves the lock and the failure look alone.
        verify(state.isPurityLocked);
        verify(item(app, "karatConversionButton").visible);

        // A new opening starts empty.
        tap(app, "karatConversionButton");
        const again = waitForDialog(app, karatTitle);
        compare(findByName(again, "karatPriceField").input.text, "");
        compare(findByName(again, "karatPurityField").input.text, "");
        mouseClick(findByName(again, "plainButton"));
        waitForNoDialog(app, karatTitle);
    }
}
