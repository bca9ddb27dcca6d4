import QtQuick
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

    function typeInto(field, text) {
        field.forceActiveFocus();
        testBridge.typeText(text);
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
        compare(testBridge.storedValue("shop_name"), "");
        mouseClick(save);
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
        mouseClick(findByName(screen, "revertShopButton"));
        verify(!problem.visible);
    }

    function test_purityChipsAndTypedPurity() {
        const screen = makeScreen();
        const chip750 = findByName(screen, "purity750Chip");
        const chip740 = findByName(screen, "purity740Chip");
        verify(chip740.selected);
        mouseClick(chip750);
        verify(chip750.selected && !chip740.selected);
        compare(findByName(screen, "purityField").value, "۷۵۰");
        mouseClick(findByName(screen, "saveShopButton"));
        compare(testBridge.storedValue("old_gold_purity"), "750");
    }

    function test_logoDialogListsTheFolderAndCancels() {
        const folder = testBridge.newFolder();
        verify(testBridge.writeFile(folder + "/notes.txt", "x"));
        testBridge.storeValue("shop_logo_folder", folder);
        const screen = makeScreen();
        mouseClick(findByName(screen, "chooseLogoButton"));
        const dialog = findByName(testCase.Window.window.contentItem.parent, "openFileDialog") || findByName(screen, "openFileDialog");
        tryVerify(() => findByName(screen, "folderList") !== null || dialog !== null);
        const found = screen.children.find(c => c.objectName === "openFileDialog") ?? null;
        const open = found ?? dialog;
        verify(open);
        tryVerify(() => open.opened);
        compare(open.openState.folder, folder);
        // Only PNG and SVG files are offered.
        tryCompare(open.openState.listing, "count", 0);
        compare(open.openState.listingNote, "اینجا پوشه یا فایل PNG یا SVG نیست");
        keyClick(Qt.Key_Escape);
        tryVerify(() => !open.opened);
        verify(!screen.shopState.hasLogo);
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
