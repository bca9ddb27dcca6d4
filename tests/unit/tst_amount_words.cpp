// Amounts in Persian words, as printed under the amount due.
#include "estimate/amount_words.h"

#include <QTest>

class TestAmountWords : public QObject {
    Q_OBJECT
private slots:
    void words_data();
    void words();
    void outOfRange_data();
    void outOfRange();
    void amountText_data();
    void amountText();
};

void TestAmountWords::words_data() {
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("words");

    QTest::newRow("0") << qint64(0) << QStringLiteral("صفر");
    QTest::newRow("1") << qint64(1) << QStringLiteral("یک");
    QTest::newRow("11") << qint64(11) << QStringLiteral("یازده");
    QTest::newRow("18") << qint64(18) << QStringLiteral("هجده");
    QTest::newRow("20") << qint64(20) << QStringLiteral("بیست");
    QTest::newRow("99") << qint64(99) << QStringLiteral("نود و نه");
    QTest::newRow("100") << qint64(100) << QStringLiteral("یکصد");
    QTest::newRow("105") << qint64(105) << QStringLiteral("یکصد و پنج");
    QTest::newRow("110") << qint64(110) << QStringLiteral("یکصد و ده");
    QTest::newRow("515") << qint64(515) << QStringLiteral("پانصد و پانزده");
    QTest::newRow("10^3") << qint64(1000) << QStringLiteral("یک هزار");
    QTest::newRow("1,001") << qint64(1001) << QStringLiteral("یک هزار و یک");
    QTest::newRow("12,000") << qint64(12000) << QStringLiteral("دوازده هزار");
    QTest::newRow("100,000") << qint64(100000) << QStringLiteral("یکصد هزار");
    QTest::newRow("10^6 + 1") << qint64(1'000'001) << QStringLiteral("یک میلیون و یک");
    QTest::newRow("131,240,000") << qint64(131'240'000)
                                 << QStringLiteral("یکصد و سی و یک میلیون و دویست و چهل هزار");
    QTest::newRow("72,418,667") << qint64(72'418'667)
                                << QStringLiteral(
                                       "هفتاد و دو میلیون و چهارصد و هجده هزار و ششصد و شصت و هفت");
    QTest::newRow("10^9 + 10^3") << qint64(1'000'001'000) << QStringLiteral("یک میلیارد و یک هزار");
    QTest::newRow("10^12") << qint64(1'000'000'000'000) << QStringLiteral("یک هزار میلیارد");
    QTest::newRow("2,300,000,000,017")
        << qint64(2'300'000'000'017) << QStringLiteral("دو هزار و سیصد میلیارد و هفده");
    QTest::newRow("10^15 - 1")
        << qint64(999'999'999'999'999)
        << QStringLiteral("نهصد و نود و نه هزار و نهصد و نود و نه میلیارد و نهصد و نود و نه "
                          "میلیون و نهصد و نود و نه هزار و نهصد و نود و نه");
    QTest::newRow("10^15") << qint64(1'000'000'000'000'000) << QStringLiteral("یک میلیون میلیارد");
}

void TestAmountWords::words() {
    QFETCH(qint64, n);
    QFETCH(QString, words);
    QCOMPARE(AmountWords::words(n), std::optional<QString>(words));
}

void TestAmountWords::outOfRange_data() {
    QTest::addColumn<qint64>("n");
    QTest::newRow("10^15 + 1") << AmountWords::maxAmount + 1;
    QTest::newRow("-(10^15 + 1)") << -AmountWords::maxAmount - 1;
    QTest::newRow("largest") << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min();
}

// Nothing is named past 10^15, either way.
void TestAmountWords::outOfRange() {
    QFETCH(qint64, n);
    QCOMPARE(AmountWords::words(n), std::nullopt);
    QCOMPARE(AmountWords::amountText(n, Currency::Rial), std::nullopt);
}

// The unit follows the display currency; an amount the shop pays is named without a sign.
void TestAmountWords::amountText_data() {
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<Currency>("currency");
    QTest::addColumn<QString>("text");

    QTest::newRow("Rial") << qint64(131'240'000) << Currency::Rial
                          << QStringLiteral("یکصد و سی و یک میلیون و دویست و چهل هزار ریال");
    QTest::newRow("Toman") << qint64(13'124'000) << Currency::Toman
                           << QStringLiteral("سیزده میلیون و یکصد و بیست و چهار هزار تومان");
    QTest::newRow("zero") << qint64(0) << Currency::Rial << QStringLiteral("صفر ریال");
    QTest::newRow("owed to the customer")
        << qint64(-72'418'667) << Currency::Rial
        << QStringLiteral("هفتاد و دو میلیون و چهارصد و هجده هزار و ششصد و شصت و هفت ریال");
    QTest::newRow("-10^15") << -AmountWords::maxAmount << Currency::Toman
                            << QStringLiteral("یک میلیون میلیارد تومان");
}

void TestAmountWords::amountText() {
    QFETCH(qint64, amount);
    QFETCH(Currency, currency);
    QFETCH(QString, text);
    QCOMPARE(AmountWords::amountText(amount, currency), std::optional<QString>(text));
}

QTEST_APPLESS_MAIN(TestAmountWords)
#include "tst_amount_words.moc"
