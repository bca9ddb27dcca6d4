import QtQuick
import QtQuick.Controls
import QtTest
import Tavlo
import Tavlo.Core
import ".."

// Screenshots of the estimate screen for review, not a test: empty, a few lines with the
// customer paying and being paid, the old-gold entry and the line editor, at three window sizes
// in both themes. Run under Xvfb with the folder to write to:
//   TAVLO_SHOTS_DIR=… QT_QPA_PLATFORM=xcb xvfb-run -s "-screen 0 1920x1080x24" \
//       build/default/tests/qml/tst_qml -input tests/qml/shots/shots_estimate_screen.qml
HomeTestCase {
    id: testCase
    name: "EstimateShots"

    readonly property string folder: testBridge.environment("TAVLO_SHOTS_DIR")

    function shot(app, name) {
        waitForRendering(app.contentItem);
        wait(Theme.entrance + Theme.blend);
        verify(testBridge.saveWindow(app, folder + "/" + name + ".png"), name);
    }

    function sale(exchangeWins) {
        EstimateSession.clear();
        testBridge.addNewPiece(EstimateSession, "انگشتر", 10, 45000000, 20, 7, 10);
        testBridge.addNewPiece(EstimateSession, "النگو", 5.5, 45000000, 15, 7, 10);
        testBridge.addOldGold(EstimateSession, exchangeWins ? "سرویس کهنه" : "گوشواره کهنه", exchangeWins ? 40 : 6.2, 45000000, 740, 2);
    }

    function test_shots() {
        if (folder.length === 0)
            skip("TAVLO_SHOTS_DIR is not set");
        testBridge.setMarketPrice(EstimateSession, 45000000);
        const sizes = [[360, 560], [1120, 760], [1920, 1080]];
        for (const theme of [ThemeProvider.Light, ThemeProvider.Dark]) {
            ThemeProvider.setTheme(theme);
            const themeName = theme === ThemeProvider.Light ? "light" : "dark";
            for (const size of sizes) {
                const app = makeApp();
                app.width = size[0];
                app.height = size[1];
                layoutOf(app).onItemTapped(3);
                tryVerify(() => findByName(screenOf(app), "estimatePage") !== null);
                const suffix = themeName + "-" + size[0] + "x" + size[1];
                const state = screenOf(app).state;
                const page = findByName(screenOf(app), "estimatePage");
                EstimateSession.clear();
                shot(app, "empty-" + suffix);
                sale(false);
                state.customerName = "مریم احمدی";
                state.customerPhone = "۰۹۱۲ ۱۲۳ ۴۵۶۷";
                shot(app, "customer-pays-" + suffix);
                if (size[0] < Theme.twoColumnsFrom) {
                    waitForRendering(app.contentItem);
                    const totals = findByName(screenOf(app), "totalsPanel");
                    page.contentY = Math.min(totals.mapToItem(page.contentItem, 0, 0).y - 80, page.contentHeight - page.height);
                    shot(app, "customer-pays-totals-" + suffix);
                    page.contentY = page.contentHeight - page.height;
                    shot(app, "customer-pays-outputs-" + suffix);
                    page.contentY = 0;
                }
                sale(true);
                state.showMesghal = true;
                waitForRendering(app.contentItem);
                const due = findByName(screenOf(app), "totalsPanel");
                if (size[0] < Theme.twoColumnsFrom)
                    page.contentY = Math.min(due.mapToItem(page.contentItem, 0, 0).y - 80, page.contentHeight - page.height);
                shot(app, "shop-pays-mesghal-" + suffix);
                state.showMesghal = false;
                page.contentY = 0;
                state.addOldGold();
                const entry = waitForDialog(app, "افزودن طلای کهنه");
                testBridge.typeText("12.5");
                shot(app, "old-gold-entry-" + suffix);
                keyClick(Qt.Key_Escape);
                waitForNoDialog(app, "افزودن طلای کهنه");
                state.editLine(0);
                waitForDialog(app, "ویرایش ردیف ۱");
                shot(app, "line-editor-" + suffix);
                keyClick(Qt.Key_Escape);
                waitForNoDialog(app, "ویرایش ردیف ۱");
                app.close();
            }
        }
        EstimateSession.clear();
    }
}
