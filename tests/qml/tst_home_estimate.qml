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
            }];
    }

    function test_priceTimeLineUnderTheCard(data) {
        const reply = {
            "status": "successful",
            "gold_18k_rial": 10000000
        };
        if (data.withTime)
            reply.updated_at = new Date().toISOString();
        testBridge.setPriceReply(200, JSON.stringify(reply), 0);
        const app = makeAppAfterFirstFetch();
        const line = item(app, "priceTimeLine");
        compare(line.visible, data.withTime);
        if (!data.withTime)
            return;
        verify(line.text.startsWith("به\u200Cروزرسانی قیمت: ساعت "), line.text);
        compare(line.Accessible.name, line.text);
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
        // The platform's file dialog, made on demand; closing it saves nothing.
        waitForDialog(app, "ذخیره PDF");
        keyClick(Qt.Key_Escape);
        waitForNoDialog(app, "ذخیره PDF");
        compare(bannerTexts(app).filter(t => t.indexOf("PDF") >= 0 || t.indexOf("ذخیره") >= 0), []);
    }
}
