import QtQuick
import QtQuick.Controls
import QtTest
import Tavlo
import Tavlo.Core

// The top banners in the window's overlay: colours, stacking, the close icon, their
// four-second life, and that they outlive the screen that asked for them.
HomeTestCase {
    id: testCase
    name: "TopNotification"

    function test_looksOfBothKinds_data() {
        return [{
                "tag": "information",
                "isError": false,
                "fill": "noticeGold",
                "windowWidth": 420
            }, {
                "tag": "error",
                "isError": true,
                "fill": "errorFill",
                "windowWidth": 420
            }, {
                "tag": "wide window",
                "isError": false,
                "fill": "noticeGold",
                "windowWidth": 1800
            }];
    }

    function test_looksOfBothKinds(data) {
        const app = makeApp();
        app.width = data.windowWidth;
        tryCompare(app.contentItem, "width", data.windowWidth);
        const message = "پیامی بلند که در یک خط جا نمیشود و باید درون نوار بالا به چند خط بشکند تا همه اش دیده شود";
        TopBanners.show(message, data.isError ? BannerQueue.Error : BannerQueue.Info);
        tryVerify(() => banners(app).length === 1);
        const banner = banners(app)[0];
        // Gold for information, red for an error, and the message readable on either.
        verify(Qt.colorEqual(banner.color, Theme[data.fill]), String(banner.color));
        verify(!Qt.colorEqual(Theme.noticeGold, Theme.errorFill));
        verify(testBridge.contrastRatio(findByName(banner, "messageLabel").color, banner.color) >= 4.5);
        compare(bannerTexts(app), [message]);
        // Across a narrow window with a 16 px margin; in a wide one centred, no wider than a
        // line that can still be read.
        compare(banner.x + banner.width / 2, app.width / 2);
        if (app.width < 700)
            compare(banner.x, 16);
        else
            verify(banner.width <= 720, banner.width);
        tryCompare(banner, "y", 10, 10000);

        // Right to left: the close icon at the right, the wrapped message filling the rest.
        const close = findByName(banner, "closeButton");
        const label = findByName(banner, "messageLabel");
        verify(label.lineCount > 1 || app.width > 700);
        verify(close.mapToItem(banner, 0, 0).x > label.mapToItem(banner, 0, 0).x + label.width - 1);
        verify(label.mapToItem(banner, 0, label.height).y <= banner.height);
        compare(close.Accessible.name.length > 0, true);
        mouseClick(close);
        tryVerify(() => banners(app).length === 0);
    }

    function test_twoStackNewerOverOlderAndEachLeavesOnItsOwn() {
        const app = makeApp();
        const shownAt = Date.now();
        TopBanners.show("اول", BannerQueue.Info);
        TopBanners.show("دوم", BannerQueue.Error);
        tryVerify(() => banners(app).length === 2);
        const stacked = banners(app).sort((a, b) => a.z - b.z);
        const older = stacked[0];
        const newer = stacked[1];
        compare(findByName(older, "messageLabel").text, "اول");
        compare(findByName(newer, "messageLabel").text, "دوم");
        tryCompare(newer, "y", 10, 10000);
        // Same place, the newer one drawn over the older.
        tryCompare(older, "y", 10, 10000);
        compare([newer.x, newer.width], [older.x, older.width]);
        verify(newer.z > older.z);
        mouseClick(findByName(newer, "closeButton"));
        tryVerify(() => banners(app).length === 1);
        compare(bannerTexts(app), ["اول"]);
        // The older one leaves on its own four seconds, not before.
        tryVerify(() => banners(app).length === 0, 12000);
        verify(Date.now() - shownAt >= 3900, "left after " + (Date.now() - shownAt) + " ms");
    }

    function test_aBannerLeavesByItselfAfterFourSeconds() {
        const app = makeApp();
        const shownAt = Date.now();
        TopBanners.show("سه", BannerQueue.Info);
        tryVerify(() => banners(app).length === 1);
        tryVerify(() => banners(app).length === 0, 12000);
        verify(Date.now() - shownAt >= 3900, "left after " + (Date.now() - shownAt) + " ms");
    }

    function test_aBannerOutlivesTheScreenThatAskedForIt() {
        testBridge.setPriceReply(500, "", 0);
        const app = makeAppAfterFirstFetch(drawerWidth);
        const layout = layoutOf(app);
        tap(app, "calculateButton");
        tryVerify(() => banners(app).length === 1);
        compare(bannerTexts(app), ["لطفاً قیمت پایه را مشخص کنید"]);
        tap(app, "menuButton");
        tryCompare(layout.drawer, "position", 1);
        mouseClick(findByName(layout.drawer.contentItem, "drawerItem2"));
        tryCompare(layout, "selectedIndex", 2);
        tryCompare(layout.drawer, "position", 0);
        compare(bannerTexts(app), ["لطفاً قیمت پایه را مشخص کنید"]);
        tryVerify(() => banners(app).length === 0, 10000);
    }

    SignalSpy {
        id: replies
        target: TopBanners
        signalName: "replied"
    }

    // A reply action (an undo) is heard by whoever showed the banner, which then goes.
    function test_aReplyActionIsHeardByWhoShowedIt() {
        const app = makeApp();
        replies.clear();
        const serial = TopBanners.show("حذف شد", BannerQueue.Info, [{
                    "text": "بازگردانی",
                    "reply": "undo"
                }]);
        tryVerify(() => banners(app).length === 1);
        const action = findByName(banners(app)[0], "bannerAction");
        compare(action.Accessible.name, "بازگردانی");
        mouseClick(action);
        compare(replies.count, 1);
        compare(replies.signalArguments[0][0], serial);
        compare(replies.signalArguments[0][1], "undo");
        tryVerify(() => banners(app).length === 0);
        compare(testBridge.openedUrls, []);
    }
}
