import QtQuick
import QtQuick.Controls
import QtTest
import Tavlo
import Tavlo.Core

// The history screen in the whole app: its place among the screens, its named controls, the
// list and its keys (arrows, Enter, Delete, Ctrl+F, Esc), the undo banner, paging as it
// scrolls, the estimate beside the list in a wide window, and re-pricing onto the estimate
// screen.
HomeTestCase {
    id: testCase
    name: "HistoryScreen"

    readonly property int historyIndex: 5

    // The app on the history screen, over a new history of `count` estimates.
    function makeHistoryApp(count, minutesApart) {
        testBridge.newHistory(count, minutesApart ?? 60);
        const app = makeAppAfterFirstFetch();
        layoutOf(app).onItemTapped(historyIndex);
        tryVerify(() => findByName(screenOf(app), "historyPage"));
        const state = screenOf(app).state;
        tryVerify(() => state.listState !== HistoryScreenState.Loading);
        waitForRendering(app.contentItem);
        return app;
    }

    function listOf(app) {
        return item(app, "historyList");
    }

    function test_theSixthScreenNamesEveryControl() {
        const entry = AppInfo.screens[historyIndex];
        compare(entry.title, "تاریخچه");
        compare(entry.icon, "history");
        const app = makeHistoryApp(3);
        const state = screenOf(app).state;
        compare(item(app, "searchField").Accessible.name, state.searchHint);
        compare(item(app, "fromField").Accessible.name, "از تاریخ");
        compare(item(app, "toField").Accessible.name, "تا تاریخ");
        compare(item(app, "csvButton").Accessible.name, "خروجی CSV");
        compare(item(app, "backupButton").Accessible.name, "پشتیبان‌گیری");
        compare(item(app, "restoreButton").Accessible.name, "بازگردانی از پشتیبان");
        compare(item(app, "menuButton").Accessible.name, "منو");
        compare(listOf(app).Accessible.name, state.listName);
        for (const key of ["today", "week", "month", "year", "all"]) {
            const chip = item(app, "rangeChip_" + key);
            verify(chip.Accessible.name.length > 0, key);
            compare(chip.Accessible.role, Accessible.RadioButton);
        }
        verify(item(app, "rangeChip_all").selected);
        // Each row is named by its customer and read with its number, date and amounts.
        const row = listOf(app).itemAtIndex(0);
        compare(row.Accessible.role, Accessible.ListItem);
        verify(row.Accessible.name.length > 0);
        verify(row.Accessible.description.indexOf(state.numberHeader + " ۳") === 0, row.Accessible.description);
        verify(row.Accessible.description.indexOf(state.totalHeader + " " + row.totalText) > 0, row.Accessible.description);
    }

    // Too narrow for three buttons beside the title, one opens them as a menu.
    function test_aNarrowBarOffersTheHistoryAsAMenu() {
        const app = makeHistoryApp(3);
        app.width = 360;
        app.height = 560;
        tryCompare(app.contentItem, "width", 360);
        const more = item(app, "moreButton");
        tryVerify(() => more.visible);
        compare(more.Accessible.name, "خروجی و پشتیبان");
        verify(!item(app, "csvButton").visible);
        mouseClick(more);
        const menu = screenOf(app).menu;
        tryVerify(() => menu && menu.opened);
        const names = [menu.itemAt(0), menu.itemAt(1), menu.itemAt(2)].map(entry => entry.Accessible.name);
        compare(names, ["خروجی CSV", "پشتیبان‌گیری", "بازگردانی از پشتیبان"]);
        keyClick(Qt.Key_Escape);
        tryVerify(() => !menu.opened);
    }

    // Up and Down walk the list, Enter opens, Esc closes and gives the keyboard back. In a
    // narrow window the estimate lies over the list and takes the keyboard with it.
    function test_theListFromTheKeyboard() {
        const app = makeHistoryApp(5);
        app.width = 420;
        tryCompare(app.contentItem, "width", 420);
        const state = screenOf(app).state;
        const list = listOf(app);
        compare(list.count, 5);
        list.forceActiveFocus(Qt.TabFocusReason);
        compare(list.currentIndex, 0);
        keyClick(Qt.Key_Down);
        keyClick(Qt.Key_Down);
        keyClick(Qt.Key_Up);
        compare(list.currentIndex, 1);
        keyClick(Qt.Key_Return);
        tryVerify(() => state.hasOpened);
        compare(state.openedTitle, "برآورد شماره ۴");
        const view = item(app, "storedEstimateView");
        tryVerify(() => view.visible);
        verify(!item(app, "listPane").visible);
        tryVerify(() => findByName(view, "closeEstimateButton").activeFocus);
        verify(findByName(view, "pageTitle").text.length > 0);
        verify(findByName(view, "shopName").text.length > 0);
        keyClick(Qt.Key_Escape);
        tryVerify(() => !state.hasOpened);
        verify(item(app, "listPane").visible);
        tryVerify(() => list.activeFocus);
        compare(list.currentIndex, 1);
    }

    function test_ctrlFFocusesTheSearchAndTypingFilters() {
        const app = makeHistoryApp(40);
        const list = listOf(app);
        list.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_F, Qt.ControlModifier);
        const search = item(app, "searchField");
        verify(search.activeFocus);
        const name = list.itemAtIndex(0).customer;
        testBridge.typeText(name);
        tryCompare(screenOf(app).state, "searchText", name);
        tryVerify(() => !screenOf(app).state.model.loading);
        tryVerify(() => list.count > 0 && list.count < 40);
        for (let i = 0; i < list.count; ++i)
            verify(list.itemAtIndex(i) === null || list.itemAtIndex(i).customer === name);
        // Down goes on to the list.
        keyClick(Qt.Key_Down);
        verify(list.activeFocus);
    }

    // Delete removes the current estimate and offers it back in a banner.
    function test_deleteKeyAndItsUndoBanner() {
        const app = makeHistoryApp(4);
        const list = listOf(app);
        list.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Delete);
        compare(list.count, 3);
        tryVerify(() => banners(app).length === 1);
        compare(bannerTexts(app), ["برآورد شماره ۴ حذف شد"]);
        const undo = findByName(banners(app)[0], "bannerAction");
        compare(undo.Accessible.name, "بازگردانی");
        mouseClick(undo);
        tryCompare(list, "count", 4);
        tryVerify(() => banners(app).length === 0);
        // Ctrl+Z undoes as well.
        list.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Delete);
        compare(list.count, 3);
        keyClick(Qt.Key_Z, Qt.ControlModifier);
        tryCompare(list, "count", 4);
        compare(testBridge.storedEstimates(), 4);
    }

    function test_emptyStatesSayWhy() {
        const app = makeHistoryApp(0);
        const state = screenOf(app).state;
        compare(state.listState, HistoryScreenState.NoEstimates);
        const title = item(app, "emptyTitle");
        verify(title.visible);
        compare(title.text, state.emptyTitle);
        verify(item(app, "emptyText").text.length > 0);
        mouseClick(item(app, "rangeChip_today"));
        tryCompare(state, "listState", HistoryScreenState.NoMatches);
        compare(title.text, "برآوردی پیدا نشد");
    }

    // The list asks for more as it scrolls to its end.
    function test_pagesComeAsTheListScrolls() {
        const app = makeHistoryApp(250, 1);
        const list = listOf(app);
        compare(list.count, 100);
        // Scrolled to its end, again and again, as a user drags it.
        const scrolledTo = count => tryVerify(() => {
                    list.positionViewAtEnd();
                    return list.count === count;
                });
        scrolledTo(200);
        scrolledTo(250);
        compare(list.itemAtIndex(249)?.numberText ?? "۱", "۱");
    }

    // Wide, the estimate opens beside the list, which stays in reach.
    function test_wideWindowShowsTheEstimateBesideTheList() {
        const app = makeHistoryApp(3);
        app.width = 1920;
        app.height = 1080;
        tryCompare(app.contentItem, "width", 1920);
        const state = screenOf(app).state;
        const list = listOf(app);
        // A wide list has its columns named.
        tryVerify(() => item(app, "columnHeads").visible);
        mouseClick(list.itemAtIndex(2));
        tryVerify(() => state.hasOpened);
        compare(state.openedTitle, "برآورد شماره ۱");
        const pane = item(app, "listPane");
        const view = item(app, "storedEstimateView");
        verify(pane.visible);
        tryVerify(() => view.visible && view.width > 0);
        const paneX = pane.mapToItem(app.contentItem, 0, 0).x;
        const viewX = view.mapToItem(app.contentItem, 0, 0).x;
        // Right to left: the list at the right, the estimate at its left.
        verify(paneX > viewX + view.width - 1, paneX + " " + viewX);
        // Its outputs print the kept page, and keep nothing again.
        verify(!findByName(view, "keepButton").enabled);
        verify(findByName(view, "copyButton").enabled);
    }

    // A kept estimate at today's price becomes the estimate being made, on its screen.
    function test_repricingShowsTheEstimateScreen() {
        const app = makeHistoryApp(2);
        const state = screenOf(app).state;
        const list = listOf(app);
        mouseClick(list.itemAtIndex(0));
        tryVerify(() => state.hasOpened);
        const before = testBridge.storedEstimates();
        mouseClick(findByName(item(app, "storedEstimateView"), "repriceButton"));
        tryCompare(layoutOf(app), "selectedIndex", 3);
        tryVerify(() => EstimateSession.lineCount > 0);
        compare(testBridge.storedEstimates(), before);
        EstimateSession.clear();
    }

    // A price received is kept; on the next run, with the service out of reach, the live card
    // shows it marked stale with its time, and its one action puts it in the price field.
    function test_theLiveCardOffersTheLastPriceReceived() {
        testBridge.newHistory(0);
        makeAppAfterFirstFetch();
        tryVerify(() => testBridge.keptPrices() === 1);
        testBridge.setPriceReply(500, "", 0);
        const app = makeAppAfterFirstFetch();
        const state = screenOf(app).state;
        const button = item(app, "useLastPriceButton");
        tryVerify(() => button.visible);
        compare(button.Accessible.name, "استفاده از آخرین قیمت");
        const value = findByName(item(app, "newGoldItem"), "priceValue");
        compare(value.text, "۱۰,۰۰۰,۰۰۰");
        verify(findByName(item(app, "newGoldItem"), "priceMark").visible);
        compare(item(app, "priceTimeLine").text, state.lastPrice.timeText);
        compare(state.price, "");
        mouseClick(button);
        compare(state.price, "۱۰,۰۰۰,۰۰۰");
        compare(item(app, "priceField").value, "۱۰,۰۰۰,۰۰۰");
    }

    // A history the app cannot read is said once, in the window's banner, and the screen says
    // why it has no rows; the app goes on.
    function test_anUnreadableHistoryIsSaidOnce() {
        testBridge.newerTavlosHistory();
        const app = makeAppAfterFirstFetch();
        layoutOf(app).onItemTapped(historyIndex);
        tryVerify(() => findByName(screenOf(app), "historyPage"));
        const state = screenOf(app).state;
        tryCompare(state, "listState", HistoryScreenState.Unavailable);
        tryVerify(() => banners(app).length === 1);
        const said = bannerTexts(app)[0];
        verify(said.indexOf("نسخه") >= 0, said);
        compare(item(app, "emptyText").text, said);
        // Coming back to the screen asks the history again: nothing is said twice.
        layoutOf(app).onItemTapped(0);
        layoutOf(app).onItemTapped(historyIndex);
        tryVerify(() => findByName(screenOf(app), "historyPage"));
        tryCompare(screenOf(app).state, "listState", HistoryScreenState.Unavailable);
        compare(bannerTexts(app).filter(text => text === said).length, 1);
    }

    // Esc closes the dialog on top first; the estimate under it stays open.
    function test_escClosesADialogBeforeTheEstimate() {
        const app = makeHistoryApp(3);
        const state = screenOf(app).state;
        listOf(app).forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Return);
        tryVerify(() => state.hasOpened);
        state.requestRestore();
        waitForDialog(app, state.restoreTitle);
        keyClick(Qt.Key_Escape);
        waitForNoDialog(app, state.restoreTitle);
        verify(state.hasOpened);
        keyClick(Qt.Key_Escape);
        tryVerify(() => !state.hasOpened);
    }
}
