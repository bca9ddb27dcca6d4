import QtQuick
import QtTest
import Tavlo.Core

// The number field's formatter is reachable from QML; its rules are tested in C++.
TestCase {
    name: "NumberFormatter"

    function test_formatsAnEdit() {
        compare(NumberFormatter.formatEdit("1234.5", 2).text, "۱,۲۳۴.۵");
        compare(NumberFormatter.formatEdit("1234.5", 2).cursor, 7);
        compare(NumberFormatter.formatEdit("abc", 3).text, "");
    }
}
