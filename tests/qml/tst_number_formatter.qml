import QtQuick
import QtTest
import Tavlo.Core

// The number rules are reachable from QML; the rules themselves are tested in C++.
TestCase {
    name: "NumberFormatter"

    function test_formatsAnEdit() {
        compare(NumberFormatter.format("1234.5"), "۱,۲۳۴.۵");
        compare(NumberFormatter.format("abc"), "");
    }

    function test_writesAmounts() {
        compare(NumberFormatter.groupedNumberText(999.5), "۱,۰۰۰");
        compare(NumberFormatter.moneyText(710005, true), "۷۱,۰۰۱ تومان");
        compare(NumberFormatter.priceText(710005, false), "۷۱۰,۰۰۵");
        compare(NumberFormatter.purityText(740.5), "۷۴۰.۵");
        compare(NumberFormatter.toPersian("12 گرم"), "۱۲ گرم");
    }
}
