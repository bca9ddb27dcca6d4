import QtQuick
import QtQuick.Controls
import QtTest
import Tavlo
import Tavlo.Core

// The live prices against a local price service: the card, the price field, the failure
// look and its recovery, and the two price basis buttons with their banners.
HomeTestCase {
    id: testCase
    name: "HomePrices"

    readonly property string failureHint: "خطا در دریافت قیمت. لطفاً قیمت را دستی وارد کنید یا از دکمه تبدیل عیار استفاده کنید."
    readonly property string normalHint: "شما میتوانید قیمت دلخواه خود را نیز در این بخش وارد کنید"

    function liveValues(app) {
        return ["newGoldItem", "usedGoldItem"].map(n => findByName(item(app, n), "priceValue").text);
    }

    function test_liveCardShowsDotsThenThePrice_data() {
        return [{
                "tag": "rial",
                "rial": 100000000,
                "unitItem": "rialItem",
                "unit": "ریال",
                "live": ["۱۰۰,۰۰۰,۰۰۰", "۹۸,۶۶۶,۶۶۷"],
                "field": "۱۰۰,۰۰۰,۰۰۰"
            }, {
                "tag": "toman, purity 740 chosen meanwhile",
                "rial": 123456789,
                "unitItem": "tomanItem",
                "unit": "تومان",
                "chip": "chip740",
                "live": ["۱۲,۳۴۵,۶۷۹", "۱۲,۱۸۱,۰۷۰"],
                "field": "۱۲,۱۸۱,۰۷۰"
            }];
    }

    function test_liveCardShowsDotsThenThePrice(data) {
        testBridge.setPriceReply(200, priceReply(data.rial), 4000);
        const app = makeApp();
        compare(liveValues(app), ["...", "..."]);
        compare(inputOf(app, "priceField").text, "");
        chooseUnit(app, data.unitItem);
        if (data.chip) {
            tap(app, data.chip);
            mouseClick(findByName(waitForDialog(app, "تغییر عیار طلا"), "filledButton"));
            waitForNoDialog(app, "تغییر عیار طلا");
        }
        tryCompare(inputOf(app, "priceField"), "text", data.field, 10000);
        compare(liveValues(app), data.live);
        const units = findAll(item(app, "livePriceCard"), i => i.text === data.unit && i.visible);
        compare(units.length, 2);
        compare(item(app, "priceHint").text, normalHint);
        verify(!item(app, "karatConversionButton").visible);
    }

    function test_failureLookUntilTheNextSuccess() {
        testBridge.setPriceReply(500, "", 0);
        const app = makeAppAfterFirstFetch();
        const state = screenOf(app).state;
        const selector = item(app, "puritySelector");
        compare(item(app, "priceHint").text, failureHint);
        verify(item(app, "karatConversionButton").visible);
        // The selector rests without fading, which took the purity in force under 2:1.
        verify(!selector.enabled);
        compare(selector.opacity, 1);
        compare(liveValues(app), ["...", "..."]);
        // Beside each "...", the failure mark, so it cannot read as loading; said with it.
        const marks = () => ["newGoldItem", "usedGoldItem"].map(n => findByName(item(app, n), "priceMark"));
        compare(marks().map(m => m.visible && m.name), ["error_outline", "error_outline"]);
        compare(findByName(item(app, "newGoldItem"), "priceValue").Accessible.description, "...، دریافت قیمت انجام نشد");

        // The resting selector takes no tap and no keystroke.
        tap(app, "chip740");
        const custom = inputOf(app, "customPurityField");
        mouseClick(custom);
        testBridge.typeText("5");
        waitForRendering(app.contentItem);
        verify(dialogTitled(app, "تغییر عیار طلا") === null);
        compare(state.purity, 750);
        compare(custom.text, "۷۵۰");
        verify(item(app, "chip750").chosen);
        testBridge.setPriceReply(200, tenMillion, 0);
        state.refreshInterval = 100;
        tryCompare(item(app, "priceHint"), "text", normalHint, 10000);
        verify(!item(app, "karatConversionButton").visible);
        verify(selector.enabled);
        compare(inputOf(app, "priceField").text, "۱۰,۰۰۰,۰۰۰");
        compare(liveValues(app), ["۱۰,۰۰۰,۰۰۰", "۹,۸۶۶,۶۶۷"]);
        compare(marks().map(m => m.visible), [false, false]);
    }

    function test_basisButtonSpinsThenReports_data() {
        return [{
                "tag": "used gold, price arrives",
                "button": "usedGoldButton",
                "status": 200,
                "purity": "۷۴۰",
                "field": "۱۱,۸۴۰,۰۰۰",
                "banner": "قیمت و عیار طلا به صورت خودکار تنظیم شد",
                "fill": "noticeGold",
                "failed": false
            }, {
                "tag": "new gold, service fails",
                "button": "newGoldButton",
                "status": 500,
                "purity": "۷۵۰",
                "field": "۱۰,۰۰۰,۰۰۰",
                "banner": "خطا در دریافت قیمت",
                "fill": "errorFill",
                "failed": true
            }];
    }

    function test_basisButtonSpinsThenReports(data) {
        const app = makeAppAfterFirstFetch();
        const state = screenOf(app).state;
        tryCompare(inputOf(app, "priceField"), "text", "۱۰,۰۰۰,۰۰۰");
        tap(app, "calculateButton");
        const panel = item(app, "resultsPanel");
        tryVerify(() => panel.visible);
        testBridge.setPriceReply(data.status, data.status === 200 ? priceReply(12000000) : "", 1500);
        const button = item(app, data.button);
        const spinner = findByName(button, "spinner");
        verify(!spinner.visible);
        tap(app, button);
        // At once: the spinner, the purity of the basis, the panel hidden.
        verify(spinner.visible);
        verify(!button.enabled);
        compare(inputOf(app, "customPurityField").text, data.purity);
        verify(!panel.visible);
        verify(button.selected);
        compare(banners(app).length, 0);
        tryVerify(() => banners(app).length === 1, 10000);
        compare(bannerTexts(app), [data.banner]);
        verify(Qt.colorEqual(banners(app)[0].color, Theme[data.fill]), String(banners(app)[0].color));
        tryVerify(() => !spinner.visible);
        verify(button.enabled);
        verify(button.selected);
        compare(inputOf(app, "priceField").text, data.field);
        compare(inputOf(app, "customPurityField").text, data.purity);
        compare(state.priceFetchFailed, data.failed);
        compare(item(app, "karatConversionButton").visible, data.failed);
        verify(state.isPurityLocked);
    }

    function test_bothBasisButtonsBusyTheFirstToEndFreesBoth() {
        const app = makeAppAfterFirstFetch();
        testBridge.setPriceReply(200, tenMillion, 3000);
        const newGold = item(app, "newGoldButton");
        const usedGold = item(app, "usedGoldButton");
        tap(app, newGold);
        tap(app, usedGold);
        verify(findByName(newGold, "spinner").visible);
        verify(findByName(usedGold, "spinner").visible);
        verify(usedGold.selected);
        verify(!newGold.selected);
        tryVerify(() => !findByName(newGold, "spinner").visible && !findByName(usedGold, "spinner").visible, 10000);
        tryVerify(() => banners(app).length === 2, 10000);
        compare(inputOf(app, "priceField").text, "۹,۸۶۶,۶۶۷");
    }

    // A slow service: the reply lands after the user typed a price or cleared the field, and
    // before they type into it again. Only the live card follows the reply.
    function test_aLateReplyLeavesThePriceFieldToTheUser_data() {
        return [{
                "tag": "F5, then a price typed",
                "ask": "F5",
                "cleared": false
            }, {
                "tag": "used gold button, then a price typed",
                "ask": "usedGoldButton",
                "cleared": false
            }, {
                "tag": "field cleared, the refresh, then a price typed",
                "ask": "refresh",
                "cleared": true
            }, {
                "tag": "F5, field cleared, then a price typed",
                "ask": "F5",
                "cleared": true
            }];
    }

    function test_aLateReplyLeavesThePriceFieldToTheUser(data) {
        testBridge.setPriceReply(200, priceReply(450000000), 0);
        const app = makeAppAfterFirstFetch();
        const state = screenOf(app).state;
        const field = inputOf(app, "priceField");
        tryCompare(field, "text", "۴۵۰,۰۰۰,۰۰۰");
        testBridge.setPriceReply(200, priceReply(460000000), 1500);
        if (data.ask === "F5") {
            app.requestActivate();
            keyClick(Qt.Key_F5);
        } else if (data.ask === "usedGoldButton") {
            tap(app, data.ask);
        }
        clearField(app, "priceField");
        if (!data.cleared)
            testBridge.typeText("500000000");
        if (data.ask === "refresh")
            state.refreshInterval = 100;
        tryVerify(() => liveValues(app)[0] === "۴۶۰,۰۰۰,۰۰۰", 10000);
        state.refreshInterval = 600000;
        wait(100);
        compare(field.text, data.cleared ? "" : "۵۰۰,۰۰۰,۰۰۰");
        compare(banners(app).length, 0);
        if (data.cleared) {
            verify(field.activeFocus);
            testBridge.typeText("480000000");
            compare(field.text, "۴۸۰,۰۰۰,۰۰۰");
        }
    }
}
