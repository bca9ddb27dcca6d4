import QtQuick
import QtQuick.Controls
import QtTest
import Tavlo
import Tavlo.Core

TestCase {
    id: testCase
    name: "ContactUsScreen"
    when: windowShown
    width: 420
    height: 900

    Component {
        id: contactComponent
        ContactUsScreen {
            width: testCase.width
            height: testCase.height
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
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

    // TestCase itself is invisible; the screen goes on the window's own content item.
    function makeScreen() {
        const screen = createTemporaryObject(contactComponent, testCase.Window.window.contentItem);
        waitForRendering(screen);
        return screen;
    }

    function scrollTo(screen, item) {
        const page = findByName(screen, "contactPage");
        const y = item.mapToItem(page.contentItem, 0, 0).y;
        page.contentY = Math.max(0, Math.min(y - 100, page.contentHeight - page.height));
        waitForRendering(screen);
    }

    function typeInto(screen, field, text) {
        scrollTo(screen, field);
        field.forceActiveFocus();
        for (const c of text)
            keyClick(c);
    }

    function press(screen, name) {
        const button = findByName(screen, name);
        scrollTo(screen, button);
        mouseClick(button);
    }

    function fields(screen) {
        return ["nameField", "emailField", "messageFieldInput", "honeypotField"].map(n => findByName(screen, n).text);
    }

    Component {
        id: layoutComponent
        MainLayout {
            width: testCase.width
            height: testCase.height
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
        }
    }

    function fillVisibleFields(screen) {
        typeInto(screen, findByName(screen, "nameField"), "Ali");
        typeInto(screen, findByName(screen, "emailField"), "a@b.example");
        typeInto(screen, findByName(screen, "messageFieldInput"), "Hello there");
    }

    function cleanup() {
        testBridge.clearOpenedUrls();
        testBridge.setWebReply(200, 0);
    }

    function test_everyControlIsNamed() {
        const screen = makeScreen();
        compare(findByName(screen, "menuButton").Accessible.name, "منو");
        compare(findByName(screen, "websiteCard").Accessible.name, "وبسایت");
        compare(findByName(screen, "nameField").Accessible.name, "نام و نام خانوادگی");
        compare(findByName(screen, "emailField").Accessible.name, "ایمیل");
        compare(findByName(screen, "messageFieldInput").Accessible.name, "پیام شما");
        verify(findByName(screen, "honeypotField").Accessible.ignored);
        compare(findByName(screen, "sendButton").Accessible.name, "ارسال پیام");
        compare(findByName(screen, "emailField").inputMethodHints, Qt.ImhEmailCharactersOnly);
    }

    function test_websiteCardOpensTheSiteRoot() {
        const screen = makeScreen();
        const domain = findByName(screen, "websiteDomain").text;
        verify(domain.length > 0 && domain.indexOf(":") < 0, domain);
        mouseClick(findByName(screen, "websiteCard"));
        compare(testBridge.openedUrls, ["https://" + domain + "/"]);
    }

    // The trap is for programs only: no room, no keyboard focus, nothing for a screen reader.
    function test_trapFieldTakesNoRoomAndNoFocus() {
        const screen = makeScreen();
        const trap = findByName(screen, "honeypotField");
        compare(trap.width, 0);
        compare(trap.height, 0);
        compare(trap.opacity, 0);
        verify(trap.Accessible.ignored);
        const message = findByName(screen, "messageField");
        const input = findByName(screen, "messageFieldInput");
        const button = findByName(screen, "sendButton");
        const gap = button.mapToItem(message, 0, 0).y - message.height;
        compare(gap, 24); // the button's own margin only
        compare(input.nextItemInFocusChain(true), button);
        compare(button.nextItemInFocusChain(false), input);
        typeInto(screen, findByName(screen, "emailField"), "a@b.example");
        keyClick(Qt.Key_Tab);
        verify(input.activeFocus);
        button.forceActiveFocus();
        keyClick(Qt.Key_Tab, Qt.ShiftModifier);
        verify(input.activeFocus, "Shift+Tab from the send button lands on the message");
        verify(!trap.activeFocus);
    }

    // What a program that fills the trap gets: the pretended success, nothing sent.
    // A field at the service's limit takes no more: what it shows is what would be sent.
    function test_fieldsStopAtTheServicesLimits_data() {
        return [{
                "tag": "name",
                "field": "nameField",
                "property": "name",
                "limit": 200
            }, {
                "tag": "message",
                "field": "messageFieldInput",
                "property": "message",
                "limit": 10000
            }];
    }

    function test_fieldsStopAtTheServicesLimits(data) {
        const screen = makeScreen();
        const field = findByName(screen, data.field);
        screen.contactState[data.property] = "b".repeat(data.limit);
        compare(field.text.length, data.limit);
        typeInto(screen, field, "x");
        keyClick(Qt.Key_End, Qt.ControlModifier);
        keyClick("x");
        compare(field.text, "b".repeat(data.limit));
        compare(screen.contactState[data.property], "b".repeat(data.limit));
    }

    function test_blankFieldShowsTheValidationBar_data() {
        return [{
                "tag": "all empty",
                "name": "",
                "email": "",
                "message": ""
            }, {
                "tag": "e-mail only spaces",
                "name": "Ali",
                "email": "   ",
                "message": "Hi"
            }];
    }

    function test_blankFieldShowsTheValidationBar(data) {
        const screen = makeScreen();
        typeInto(screen, findByName(screen, "nameField"), data.name);
        typeInto(screen, findByName(screen, "emailField"), data.email);
        typeInto(screen, findByName(screen, "messageFieldInput"), data.message);
        press(screen, "sendButton");
        const bar = findByName(screen, "messageBar");
        tryVerify(() => bar.visible);
        compare(findByName(bar, "messageBarText").text, "لطفاً تمام فیلدها را پر کنید");
        verify(Qt.colorEqual(bar.color, Theme.errorFill), String(bar.color));
        compare(screen.contactState.isSending, false);
        compare(fields(screen), [data.name, data.email, data.message, ""]);
        compare(testBridge.webRequests, 0);
    }

    function test_filledTrapEmptiesTheFormAfterAPause() {
        const screen = makeScreen();
        const before = testBridge.webRequests;
        fillVisibleFields(screen);
        screen.contactState.honeypot = " ";
        press(screen, "sendButton");
        const button = findByName(screen, "sendButton");
        verify(!button.enabled);
        verify(findByName(screen, "sendSpinner").visible);
        tryCompare(button, "enabled", true, 3000);
        compare(fields(screen), ["", "", "", ""]);
        const bar = findByName(screen, "messageBar");
        tryVerify(() => bar.visible);
        compare(findByName(bar, "messageBarText").text, "پیام شما با موفقیت ارسال شد");
        verify(Qt.colorEqual(bar.color, Theme.successFill), String(bar.color));
        compare(testBridge.webRequests, before);
    }

    function test_serverAnswerShowsItsBar_data() {
        return [{
                "tag": "200",
                "status": 200,
                "text": "پیام شما با موفقیت ثبت شد و توسط مدیریت بررسی خواهد شد",
                "floating": true,
                "fieldsAfter": ["", "", "", ""]
            }, {
                "tag": "500",
                "status": 500,
                "text": "خطا در برقراری ارتباط با سرور. لطفاً دوباره تلاش کنید.",
                "floating": false,
                "fieldsAfter": ["Ali", "a@b.example", "Hello there", ""]
            }];
    }

    function test_serverAnswerShowsItsBar(data) {
        testBridge.setWebReply(data.status, 300);
        const screen = makeScreen();
        const before = testBridge.webRequests;
        fillVisibleFields(screen);
        press(screen, "sendButton");
        verify(findByName(screen, "sendSpinner").visible);
        press(screen, "sendButton"); // disabled while sending
        const bar = findByName(screen, "messageBar");
        tryVerify(() => bar.visible, 5000);
        const text = findByName(bar, "messageBarText");
        compare(text.text, data.text);
        compare(text.font.bold, data.floating);
        verify(Qt.colorEqual(bar.color, data.floating ? Theme.primary : Theme.errorFill), String(bar.color));
        // The floating card stands clear of the edges; the strip spans them.
        compare(bar.x, data.floating ? 16 : 0);
        compare(bar.width, screen.width - 2 * bar.x);
        compare(fields(screen), data.fieldsAfter);
        verify(findByName(screen, "sendButton").enabled);
        compare(testBridge.webRequests, before + 1);
    }

    function test_leavingMidSendShowsNothingAndReturnStartsEmpty() {
        testBridge.setWebReply(200, 800);
        const layout = createTemporaryObject(layoutComponent, testCase.Window.window.contentItem);
        layout.onItemTapped(2);
        let screen = layout.currentScreen;
        waitForRendering(screen);
        fillVisibleFields(screen);
        press(screen, "sendButton");
        verify(screen.contactState.isSending);
        layout.onItemTapped(0);
        wait(1200); // past the server's answer
        layout.onItemTapped(2);
        screen = layout.currentScreen;
        compare(fields(screen), ["", "", "", ""]);
        verify(!screen.contactState.isSending);
        verify(!findByName(screen, "messageBar").visible);
    }

    function test_barTextIsRightAlignedAndBarsLeaveAfterFourSeconds() {
        const screen = makeScreen();
        press(screen, "sendButton");
        const bar = findByName(screen, "messageBar");
        tryVerify(() => bar.visible);
        const text = findByName(bar, "messageBarText");
        compare(text.effectiveHorizontalAlignment, Text.AlignRight);
        compare(bar.width, screen.width); // the full-width strip
        tryVerify(() => Math.round(bar.y + bar.height) === Math.round(screen.height)); // slid in
        tryVerify(() => !bar.visible, 6000);
    }

    // Tab leaves the message for the send button without typing a tab, Shift+Tab goes back to
    // the e-mail, and Enter on the button sends as a press does.
    function test_tabLeavesTheMessageAndEnterSends() {
        const screen = makeScreen();
        const input = findByName(screen, "messageFieldInput");
        const button = findByName(screen, "sendButton");
        typeInto(screen, input, "Hi");
        keyClick(Qt.Key_Tab);
        verify(button.activeFocus, "Tab from the message reaches the send button");
        compare(input.text, "Hi");
        compare(screen.contactState.message, "Hi");
        input.forceActiveFocus();
        keyClick(Qt.Key_Tab, Qt.ShiftModifier);
        verify(findByName(screen, "emailField").activeFocus, "Shift+Tab from the message reaches the e-mail");
        compare(input.text, "Hi");
        button.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Return);
        const bar = findByName(screen, "messageBar");
        tryVerify(() => bar.visible);
        compare(findByName(bar, "messageBarText").text, "لطفاً تمام فیلدها را پر کنید");
    }
}
