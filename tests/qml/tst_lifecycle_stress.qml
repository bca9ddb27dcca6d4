import QtQuick
import QtQuick.Controls
import QtTest
import Tavlo
import Tavlo.Core

// Screens come and go through the drawer a thousand times while their price fetches, contact
// sends, banners and dialogs are still pending against slow local servers. Nothing may crash,
// leak or reach a screen that is gone (the sanitizer tree runs this too), and the screen shown
// at the end still gets its own price.
TestCase {
    id: testCase
    name: "LifecycleStress"
    when: windowShown

    Component {
        id: appComponent
        OrnimoApp {
        }
    }

    function init() {
        testBridge.resetStore();
    }

    function test_thousandScreenSwitchesWithWorkPending() {
        // A warning (say a binding on a screen already torn down) fails the test.
        failOnWarning(/.*/);
        testBridge.setPriceReply(200, '{"status":"successful","gold_18k_rial":45000000}', 30);
        testBridge.setWebReply(200, 30);
        const app = createTemporaryObject(appComponent, testCase, {
                "width": Theme.railFrom - 100
            });
        verify(app);
        tryVerify(() => app.contentItem.children.length > 0);
        const layout = app.contentItem.children[0];
        // Home, contact and about in a changing order, so each screen is left for each other;
        // the calculator, by far the heaviest to build, every fifth time.
        const order = [0, 2, 1, 2, 1, 0, 1, 2, 2, 1];
        for (let i = 0; i < 1000; ++i) {
            if (i === 500) {
                // The second half fails every fetch, so error banners pile up in the overlay.
                testBridge.setPriceReply(503, "{}", 20);
                testBridge.setWebReply(500, 20);
            }
            if (i % 97 === 0)
                MainScaffoldKey.openDrawer();
            const index = order[i % order.length];
            layout.onItemTapped(index);
            const screen = layout.currentScreen;
            verify(screen, "screen " + index + " at switch " + i);
            if (index === 0) {
                screen.state.updateReferencePrice(i % 2 === 1);
                if (i % 3 === 0)
                    screen.state.showKaratConversionDialog();
            } else if (index === 2) {
                const form = screen.contactState;
                form.name = "علی";
                form.email = "ali@example.com";
                form.message = "پیام آزمایشی " + i;
                form.submitMessage();
            }
            // Now and then replies land while their screen is still shown.
            wait(i % 50 === 0 ? 60 : 0);
        }
        testBridge.setPriceReply(200, '{"status":"successful","gold_18k_rial":45000000}', 0);
        layout.onItemTapped(0);
        tryVerify(() => layout.currentScreen.state.newGoldPrice > 0, 10000);
        verify(testBridge.priceRequests > 20, "requests reached the price server: " + testBridge.priceRequests);
    }
}
