import QtQuick
import QtQuick.Templates as T
import QtTest
import Tavlo
import Tavlo.Core

// The shop settings screen's wiring: edits kept only by save, refused numbers keep save off,
// the logo's open dialog shows the chosen folder and goes when cancelled.
TestCase {
    id: testCase
    name: "ShopSettingsScreen"
    when: windowShown
    width: 420
    height: 900

    Component {
        id: shopComponent
        ShopSettingsScreen {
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

    function makeScreen() {
        const screen = createTemporaryObject(shopComponent, testCase.Window.window.contentItem);
        waitForRendering(screen);
        return screen;
    }

    function findAll(item, accept, out) {
        out = out || [];
        if (!item)
            return out;
        if (accept(item))
            out.push(item);
        const kids = item.children || [];
        for (let i = 0; i < kids.length; ++i)
            findAll(kids[i], accept, out);
        return out;
    }

    // The page scrolls: what lies below the window is brought up first, as a user would.
    function tap(screen, target) {
        const page = findByName(screen, "shopPage");
        const y = target.mapToItem(page.contentItem, 0, 0).y;
        page.contentY = Math.max(0, Math.min(y - page.height / 3, page.contentHeight - page.height));
        waitForRendering(screen);
        mouseClick(target);
    }

    // Focus scrolls the field into view.
    function typeInto(field, text) {
        field.forceActiveFocus();
        testBridge.typeText(text);
    }

    function openDialogOf() {
        let dialog = null;
        tryVerify(() => (dialog = findAll(T.Overlay.overlay, i => i.objectName === "dialogTitle" && i.visible)[0] ?? null) !== null);
        return dialog;
    }

    function init() {
        testBridge.resetStore();
    }

    function test_savesOnlyWhenAsked() {
        const screen = makeScreen();
        const save = findByName(screen, "saveShopButton");
        verify(!save.enabled);
        typeInto(findByName(screen, "shopNameField"), "طلای مهر");
        verify(save.enabled);
        compare(testBridge.storedValue("shop_name"), "<absent>");
        tap(screen, save);
        compare(testBridge.storedValue("shop_name"), "طلای مهر");
        verify(!save.enabled);
        verify(!findByName(screen, "revertShopButton").visible);
    }

    function test_refusedDeductionKeepsSaveOff() {
        const screen = makeScreen();
        const field = findByName(screen, "deductionField");
        field.input.selectAll();
        typeInto(field.input, "150");
        const problem = findByName(screen, "deductionProblem");
        verify(problem.visible);
        compare(problem.Accessible.name, screen.shopState.deductionProblem);
        verify(!findByName(screen, "saveShopButton").enabled);
        tap(screen, findByName(screen, "revertShopButton"));
        verify(!problem.visible);
        compare(screen.shopState.deduction, "۰");
    }

    function test_purityChipsAndTypedPurity() {
        const screen = makeScreen();
        const chip750 = findByName(screen, "purity750Chip");
        const chip740 = findByName(screen, "purity740Chip");
        const field = findByName(screen, "purityField");
        verify(chip740.selected);
        tap(screen, chip750);
        verify(chip750.selected && !chip740.selected);
        compare(field.value, "۷۵۰");
        tap(screen, findByName(screen, "saveShopButton"));
        compare(testBridge.storedValue("old_gold_purity"), "750");
        // A typed purity is neither chip.
        field.input.selectAll();
        typeInto(field.input, "705");
        verify(!chip750.selected && !chip740.selected);
        tap(screen, findByName(screen, "saveShopButton"));
        compare(testBridge.storedValue("old_gold_purity"), "705");
    }

    function test_logoDialogListsTheFolderAndCancels() {
        const folder = testBridge.newFolder();
        verify(testBridge.writeFile(folder + "/notes.txt", "x"));
        testBridge.storeValue("shop_logo_folder", folder);
        const screen = makeScreen();
        tap(screen, findByName(screen, "chooseLogoButton"));
        const title = openDialogOf();
        compare(title.text, screen.shopState.chooseLogoText);
        let popupItem = title;
        while (popupItem.parent !== T.Overlay.overlay)
            popupItem = popupItem.parent;
        const list = findByName(popupItem, "folderList");
        verify(list);
        // Only folders and PNG or SVG files are offered: the text file is not.
        const note = findByName(popupItem, "listingNote");
        tryCompare(note, "text", "اینجا پوشه یا فایل PNG یا SVG نیست");
        compare(list.count, 0);
        keyClick(Qt.Key_Escape);
        tryVerify(() => findAll(T.Overlay.overlay, i => i.objectName === "dialogTitle").length === 0);
        verify(!screen.shopState.hasLogo);
        // A second choice opens the dialog again.
        tap(screen, findByName(screen, "chooseLogoButton"));
        openDialogOf();
        keyClick(Qt.Key_Escape);
        tryVerify(() => findAll(T.Overlay.overlay, i => i.objectName === "dialogTitle").length === 0);
    }

    function test_controlsAreNamed() {
        const screen = makeScreen();
        for (const name of ["shopNameField", "shopAddressField", "shopPhoneField", "chooseLogoButton", "purity750Chip", "purity740Chip", "saveShopButton"]) {
            const item = findByName(screen, name);
            verify(item, name);
            verify(item.Accessible.name.length > 0, name);
        }
    }
}
