import QtQuick
import QtQuick.Controls
import QtTest
import Tavlo
import Tavlo.Core

TestCase {
    id: testCase
    name: "AboutAppScreen"

    // The warning box's colours as the first theme showed them, for the next to tell apart.
    property var warningColours: []
    when: windowShown
    width: 420
    height: 900

    Component {
        id: aboutComponent
        AboutAppScreen {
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
        return createTemporaryObject(aboutComponent, testCase.Window.window.contentItem);
    }

    function cleanup() {
        ThemeProvider.setTheme(ThemeProvider.Light);
        testBridge.clearOpenedUrls();
    }

    function test_fillsAndTheWarningFollowTheTheme_data() {
        return [{
                "tag": "light",
                "mode": ThemeProvider.Light,
                "sourceAlpha": 0.05
            }, {
                "tag": "dark",
                "mode": ThemeProvider.Dark,
                "sourceAlpha": 0.1
            }];
    }

    function test_fillsAndTheWarningFollowTheTheme(data) {
        ThemeProvider.setTheme(data.mode);
        const screen = makeScreen();
        const source = findByName(screen, "priceSourceBox");
        // After the colour blend, however long a busy machine takes to run it.
        const opaque = () => Qt.rgba(source.color.r, source.color.g, source.color.b, 1);
        tryVerify(() => Qt.colorEqual(opaque(), Theme.colors.primary), 5000, "the fill ends at the theme's primary colour");
        fuzzyCompare(source.color.a, data.sourceAlpha, 0.01);
        // The warning takes each theme's own colours, its text readable on them.
        const warning = findByName(screen, "warningBox");
        verify(Qt.colorEqual(warning.color, Theme.noticeFill), String(warning.color));
        verify(Qt.colorEqual(warning.border.color, Theme.noticeGold), String(warning.border.color));
        verify(testBridge.contrastRatio(Theme.noticeText, warning.color) >= 4.5);
        if (warningColours.length > 0)
            verify(String(warning.color) !== warningColours[0], "the same fill in both themes: " + warning.color);
        warningColours = [String(warning.color), String(warning.border.color)];
    }

    // One build has one version: the footer and the drawer both say the project's.
    function test_footerSaysTheBuildsVersion() {
        const screen = makeScreen();
        compare(findByName(screen, "versionFooter").text, "Version " + AppInfo.version);
        // The tests' build uses the default .example hosts: a development build, and it says so.
        verify(AppInfo.developmentBuild);
        const note = findByName(screen, "developmentBuildNote");
        verify(note.visible);
        compare(note.text, "development build");
        verify(/^\d+\.\d+\.\d+$/.test(AppInfo.version));
    }

    function test_featuresAreFiveLinesInOrder() {
        const screen = makeScreen();
        const lines = findByName(screen, "featuresSection").body.split("\n");
        compare(lines.length, 5);
        compare(lines[0], "• رابط کاربری مدرن و خیرهکننده");
        compare(lines[4], "• طراحی کاملاً پاسخگو (Responsive)");
    }

    function test_linkChipRunsLeftToRightAtTheLeftEdge() {
        const screen = makeScreen();
        const chip = findByName(screen, "priceSourceLink");
        const box = findByName(screen, "priceSourceBox");
        const chipLeft = chip.mapToItem(box, 0, 0).x;
        verify(chipLeft < 20, "chip at the left edge, x=" + chipLeft);
        const globe = findByName(chip, "linkGlobe").mapToItem(chip, 0, 0).x;
        const address = findByName(chip, "linkAddress").mapToItem(chip, 0, 0).x;
        const open = findByName(chip, "linkOpen").mapToItem(chip, 0, 0).x;
        verify(globe < address && address < open, [globe, address, open].join(","));
    }

    function test_linkOpensThePriceSourceInTheBrowser() {
        const screen = makeScreen();
        const chip = findByName(screen, "priceSourceLink");
        const page = findByName(screen, "aboutPage");
        waitForRendering(screen);
        page.contentY = chip.mapToItem(page.contentItem, 0, 0).y - 100; // scroll the chip into view
        waitForRendering(screen);
        mouseClick(chip);
        compare(testBridge.openedUrls.length, 1);
        compare(testBridge.openedUrls[0], chip.text);
        compare(chip.Accessible.name, chip.text);
        verify(chip.text.startsWith("https://"));
    }
}
