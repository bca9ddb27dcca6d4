// The market's units: the mazaneh, the mesghal, and a price moved between purities.
#include "estimate/gold_units.h"
#include "estimate/money.h"
#include "exact_double.h"
#include "utils/persian_helper.h"

#include <QTest>

class TestGoldUnits : public QObject {
    Q_OBJECT
private slots:
    void mazaneh_data();
    void mazaneh();
    void mazanehRoundTrip_data();
    void mazanehRoundTrip();
    void mesghal_data();
    void mesghal();
    void atPurity();
    void shownInToman_data();
    void shownInToman();
};

// The market's divisor 4.3318 taken exactly: whole mazanehs that are multiples of it give
// whole gram prices, not 9,999,999.999999998.
void TestGoldUnits::mazaneh_data() {
    QTest::addColumn<double>("mazaneh");
    QTest::addColumn<double>("gram18");

    QTest::newRow("43,318,000") << 43'318'000.0 << 10'000'000.0;
    QTest::newRow("4.3318") << 4.3318 << 1.0;
    QTest::newRow("129,954,000") << 129'954'000.0 << 30'000'000.0;
    QTest::newRow("zero") << 0.0 << 0.0;
}

void TestGoldUnits::mazaneh() {
    QFETCH(double, mazaneh);
    QFETCH(double, gram18);
    COMPARE_EXACT(GoldUnits::gram18FromMazaneh(mazaneh), gram18);
    COMPARE_EXACT(GoldUnits::mazanehFromGram18(gram18), mazaneh);
}

// A mazaneh typed in whole Rial, turned into the 18-karat gram price and shown back as a
// mazaneh, reads as it was typed; the gram price shows as the market quotes it.
void TestGoldUnits::mazanehRoundTrip_data() {
    QTest::addColumn<double>("mazaneh");
    QTest::addColumn<QString>("gram18Text");

    QTest::newRow("43,318,000") << 43'318'000.0 << QStringLiteral("۱۰,۰۰۰,۰۰۰");
    QTest::newRow("45,250,000") << 45'250'000.0 << QStringLiteral("۱۰,۴۴۶,۰۰۴");
    QTest::newRow("one Rial") << 1.0 << QStringLiteral("۰");
    QTest::newRow("43,318,001") << 43'318'001.0 << QStringLiteral("۱۰,۰۰۰,۰۰۰");
    QTest::newRow("987,654,321,987") << 987'654'321'987.0 << QStringLiteral("۲۲۸,۰۰۰,۹۰۵,۳۹۴");
}

void TestGoldUnits::mazanehRoundTrip() {
    QFETCH(double, mazaneh);
    QFETCH(QString, gram18Text);
    const double gram18 = GoldUnits::gram18FromMazaneh(mazaneh);
    QCOMPARE(PersianHelper::groupedNumberText(gram18), gram18Text);
    const double back = GoldUnits::mazanehFromGram18(gram18);
    QCOMPARE(Money::wholeRial(back), qint64(mazaneh));
    QVERIFY2(std::abs(back - mazaneh) < 1e-3, qPrintable(QString::number(back, 'f', 6)));
}

void TestGoldUnits::mesghal_data() {
    QTest::addColumn<double>("grams");
    QTest::addColumn<double>("mesghal");

    QTest::newRow("one mesghal") << 4.6083 << 1.0;
    QTest::newRow("10 g") << 10.0 << 2.169997613002626;
    QTest::newRow("zero") << 0.0 << 0.0;
}

void TestGoldUnits::mesghal() {
    QFETCH(double, grams);
    QFETCH(double, mesghal);
    QCOMPARE(GoldUnits::mesghalFromGrams(grams), mesghal);
}

// Divided first, then multiplied, as the calculator converts; a price at its own purity is
// left as it is, where dividing and multiplying back could move its last bit.
void TestGoldUnits::atPurity() {
    COMPARE_EXACT(GoldUnits::atPurity(10'000'000, 750, 740), 10'000'000.0 / 750 * 740);
    COMPARE_EXACT(GoldUnits::atPurity(10'000'000, 750, 740), 9866666.666666668);
    const double awkward = 12'345'678.9;
    QVERIFY(awkward / 740 * 740 != awkward); // the fault this guards against
    COMPARE_EXACT(GoldUnits::atPurity(awkward, 740, 740), awkward);
}

// Whole-Rial figures to whole Toman, halves away from zero, exactly in integers.
void TestGoldUnits::shownInToman_data() {
    QTest::addColumn<qint64>("rial");
    QTest::addColumn<qint64>("toman");

    QTest::newRow("ends in 4") << qint64(98'666'664) << qint64(9'866'666);
    QTest::newRow("ends in 5") << qint64(710'005) << qint64(71'001);
    QTest::newRow("ends in 7") << qint64(98'666'667) << qint64(9'866'667);
    QTest::newRow("-5") << qint64(-5) << qint64(-1);
    QTest::newRow("-4") << qint64(-4) << qint64(0);
    QTest::newRow("10^15 + 5") << qint64(1'000'000'000'000'005) << qint64(100'000'000'000'001);
}

void TestGoldUnits::shownInToman() {
    QFETCH(qint64, rial);
    QFETCH(qint64, toman);
    QCOMPARE(Money::shown(rial, Currency::Toman), toman);
    QCOMPARE(Money::shown(rial, Currency::Rial), rial);
}

QTEST_APPLESS_MAIN(TestGoldUnits)
#include "tst_gold_units.moc"
