import QtQuick
import QtTest
import Tavlo
import Tavlo.Core

// The calculator's wiring to the estimate and to the mazaneh: the add button and Ctrl+Shift+A
// through the description dialog, the banner's way to the estimate, a stale result refused,
// and the price field's mode switch beside the field or above it.
HomeTestCase {
    id: testCase
    name: "HomeToEstimate"

    function init() {
        testBridge.resetStore();
        testBridge.setPriceReply(200, tenMillion, 0);
        ThemeProvider.setTheme(ThemeProvider.Light);
        EstimateSession.clear();
    }

    function calculated() {
        const app = makeAppAfterFirstFetch();
        typeInto(app, "weightField", "10");
        typeInto(app, "wagePercentField", "20");
        tap(app, "calculateButton");
        tryVerify(() => resultsShown(app));
        return app;
    }

    function addedBanner(app) {
        return banners(app).find(b => findByName(b, "messageLabel").text.indexOf("به برآورد افزوده شد") >= 0) ?? null;
    }

    function test_addFromTheButtonThenByTheKeys() {
        const app = calculated();
        const button = item(app, "addToEstimateButton");
        compare(button.Accessible.name, "افزودن به برآورد");
        tap(app, button);
        const dialog = waitForDialog(app, "افزودن به برآورد");
        const field = findByName(dialog, "descriptionField");
        tryVerify(() => field.activeFocus, 5000, "the description has the keyboard");
        compare(field.Accessible.name, "شرح");
        testBridge.typeText("انگشتر");
        keyClick(Qt.Key_Return);
        waitForNoDialog(app, "افزودن به برآورد");
        compare(EstimateSession.lineCount, 1);
        let banner = null;
        tryVerify(() => (banner = addedBanner(app)) !== null);
        compare(findByName(banner, "messageLabel").text, "«انگشتر» به برآورد افزوده شد؛ برآورد اکنون ۱ ردیف دارد.");

        // From a field, the keys ask for the same dialog; Esc adds nothing.
        inputOf(app, "taxField").forceActiveFocus();
        keyClick(Qt.Key_A, Qt.ControlModifier | Qt.ShiftModifier);
        waitForDialog(app, "افزودن به برآورد");
        keyClick(Qt.Key_Escape);
        waitForNoDialog(app, "افزودن به برآورد");
        compare(EstimateSession.lineCount, 1);
        keyClick(Qt.Key_A, Qt.ControlModifier | Qt.ShiftModifier);
        const again = waitForDialog(app, "افزودن به برآورد");
        compare(findByName(again, "descriptionField").text, ""); // each opening starts empty
        mouseClick(findByName(again, "filledButton"));
        waitForNoDialog(app, "افزودن به برآورد");
        compare(EstimateSession.lineCount, 2);

        // The banner's action shows the estimate's screen.
        const action = findByName(banner, "bannerAction");
        compare(action.text, "نمایش برآورد");
        mouseClick(action);
        tryCompare(layoutOf(app), "selectedIndex", 3);
    }

    function test_staleResultIsRefusedWithItsReason() {
        const app = calculated();
        typeInto(app, "weightField", "5");
        const button = item(app, "addToEstimateButton");
        tryVerify(() => !button.enabled);
        inputOf(app, "weightField").forceActiveFocus();
        keyClick(Qt.Key_A, Qt.ControlModifier | Qt.ShiftModifier);
        tryVerify(() => bannerTexts(app).indexOf("نتیجه با ورودی\u200Cهای فعلی نمی\u200Cخواند. ابتدا «محاسبه نهایی» را بزنید.") >= 0);
        verify(dialogTitled(app, "افزودن به برآورد") === null);
        compare(EstimateSession.lineCount, 0);
    }

    // The market's 10,000,000 a gram is a mazaneh of 43,318,000; the choice is kept for the
    // next start.
    function test_mazanehSwitch_data() {
        return [{
                "tag": "360x560: above the field",
                "width": 360,
                "height": 560,
                "beside": false
            }, {
                "tag": "1120x760: beside the field",
                "width": 1120,
                "height": 760,
                "beside": true
            }];
    }

    function test_mazanehSwitch(data) {
        const app = makeAppAfterFirstFetch();
        app.width = data.width;
        app.height = data.height;
        waitForRendering(app.contentItem);
        const field = item(app, "priceField");
        const entry = item(app, "priceEntrySwitch");
        const gram = item(app, "gramEntryButton");
        const mazaneh = item(app, "mazanehEntryButton");
        compare(entry.Accessible.name, "نوع قیمت");
        verify(gram.Accessible.checked && !mazaneh.Accessible.checked);
        const switchTop = entry.mapToItem(null, 0, 0).y;
        const fieldTop = field.mapToItem(null, 0, 0).y;
        if (data.beside)
            verify(Math.abs(switchTop - fieldTop) < field.height, "beside");
        else
            verify(switchTop + entry.height <= fieldTop, "above");
        verify(!item(app, "mazanehGramLine").visible);
        tap(app, mazaneh);
        verify(mazaneh.Accessible.checked && !gram.Accessible.checked);
        compare(field.label, "مظنه هر مثقال");
        compare(field.input.Accessible.name, "مظنه هر مثقال");
        compare(field.value, "۴۳,۳۱۸,۰۰۰");
        const line = item(app, "mazanehGramLine");
        verify(line.visible);
        compare(line.Accessible.name, "هر گرم ۱۸ عیار: ۱۰,۰۰۰,۰۰۰ ریال");
        compare(testBridge.storedValue("price_entry"), "mazaneh");
        const next = makeAppAfterFirstFetch();
        compare(findByName(screenOf(next), "priceField").value, "۴۳,۳۱۸,۰۰۰");
        tap(next, "gramEntryButton");
        compare(findByName(screenOf(next), "priceField").value, "۱۰,۰۰۰,۰۰۰");
        compare(testBridge.storedValue("price_entry"), "gram");
    }
}
