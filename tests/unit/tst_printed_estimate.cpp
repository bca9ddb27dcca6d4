// The texts of an estimate's page and copy, and that its figures add up as printed.
#include "estimate/amount_words.h"
#include "estimate/printed_estimate.h"
#include "estimate_fixtures.h"
#include "utils/persian_helper.h"

#include <QTest>
#include <cmath>

namespace {
const QTimeZone tehran("Asia/Tehran");

PrintOptions inTehran() {
    PrintOptions options;
    options.zone = tehran;
    return options;
}

// A printed money text read back: "۱۳۱,۲۴۰,۰۰۰ ریال" is 131240000.
qint64 amountOf(const QString &text) {
    return qint64(PersianHelper::parseSafe(text));
}
} // namespace

class TestPrintedEstimate : public QObject {
    Q_OBJECT
private slots:
    void page();
    void pageInToman();
    void due_data();
    void due();
    void lineRows_data();
    void lineRows();
    void printedLinesAddUp_data();
    void printedLinesAddUp();
    void weightText_data();
    void weightText();
    void bareEstimate();
};

void TestPrintedEstimate::page() {
    PrintOptions options = inTehran();
    options.printedAt = utc(11, 5);
    const PrintedEstimate page = PrintedEstimate::of(counterEstimate(Currency::Rial), options);
    QCOMPARE(page.logoPath, QStringLiteral("/data/shop-logo.png"));
    const QString expected = QStringLiteral(
        "\u200Fبرآورد قیمت طلا\n"
        "\u200Fطلا و جواهر نمونه\n"
        "\u200Fتهران، بازار بزرگ، راسته طلافروشان\n"
        "\u200Fتلفن: ۰۲۱-۵۵۵۵ ۱۲۳۴\n"
        "\u200Fشماره برآورد: ۴۲\n"
        "\u200Fتاریخ: ۱۴۰۴/۰۹/۲۴ ساعت ۱۴:۳۲\n"
        "\u200Fنام مشتری: مریم احمدی\n"
        "\u200Fتلفن مشتری: ۰۹۱۲ ۱۲۳ ۴۵۶۷\n"
        "\n"
        "\u200F۱. انگشتر (طلای نو)\n"
        "\u200Fوزن: ۱۰ گرم\n"
        "\u200Fعیار: ۷۵۰\n"
        "\u200Fنرخ هر گرم طلای ۱۸ عیار: ۱۰,۰۰۰,۰۰۰ ریال، قیمت بازار ۱۴۰۴/۰۹/۲۴ ساعت ۱۴:۰۰\n"
        "\u200Fارزش طلا: ۱۰۰,۰۰۰,۰۰۰ ریال\n"
        "\u200Fاجرت (۲۰ %): ۲۰,۰۰۰,۰۰۰ ریال\n"
        "\u200Fسود (۷ %): ۸,۴۰۰,۰۰۰ ریال\n"
        "\u200Fمالیات (۱۰ %): ۲,۸۴۰,۰۰۰ ریال\n"
        "\u200Fجمع: ۱۳۱,۲۴۰,۰۰۰ ریال\n"
        "\n"
        "\u200F۲. طلای کهنه\n"
        "\u200Fوزن: ۱۰ گرم\n"
        "\u200Fعیار: ۷۴۰\n"
        "\u200Fنرخ هر گرم طلای ۱۸ عیار: ۱۰,۰۰۰,۰۰۰ ریال، قیمت بازار ۱۴۰۴/۰۹/۲۴ ساعت ۱۴:۰۰\n"
        "\u200Fارزش: ۹۸,۶۶۶,۶۶۷ ریال\n"
        "\n"
        "\u200Fجمع خرید: ۱۳۱,۲۴۰,۰۰۰ ریال\n"
        "\u200Fجمع مالیات: ۲,۸۴۰,۰۰۰ ریال\n"
        "\u200Fجمع طلای کهنه: ۹۸,۶۶۶,۶۶۷ ریال\n"
        "\u200Fمبلغ قابل پرداخت: ۳۲,۵۷۳,۳۳۳ ریال\n"
        "\u200Fسی و دو میلیون و پانصد و هفتاد و سه هزار و سیصد و سی و سه ریال\n"
        "\u200Fبرآورد قیمت؛ فاکتور رسمی نیست\n"
        "\u200Fزمان چاپ: ۱۴۰۴/۰۹/۲۴ ساعت ۱۴:۳۵");
    QCOMPARE(page.plainText(), expected);
    QCOMPARE(page.plainText().toUtf8(), expected.toUtf8());
}

// Every figure in whole Toman, each from its whole-Rial figure, and the totals their sums.
void TestPrintedEstimate::pageInToman() {
    const PrintedEstimate page = PrintedEstimate::of(counterEstimate(Currency::Toman), inTehran());
    QCOMPARE(page.lines.at(0).rows.at(2).value,
             QStringLiteral("۱,۰۰۰,۰۰۰ تومان، قیمت بازار ۱۴۰۴/۰۹/۲۴ ساعت ۱۴:۰۰"));
    QStringList figures;
    for (const PrintedRow &row : page.lines.at(0).rows.mid(3))
        figures.append(row.text());
    QCOMPARE(figures, (QStringList{QStringLiteral("ارزش طلا: ۱۰,۰۰۰,۰۰۰ تومان"),
                                   QStringLiteral("اجرت (۲۰ %): ۲,۰۰۰,۰۰۰ تومان"),
                                   QStringLiteral("سود (۷ %): ۸۴۰,۰۰۰ تومان"),
                                   QStringLiteral("مالیات (۱۰ %): ۲۸۴,۰۰۰ تومان")}));
    QCOMPARE(page.lines.at(0).total.text(), QStringLiteral("جمع: ۱۳,۱۲۴,۰۰۰ تومان"));
    QCOMPARE(page.lines.at(1).total.text(), QStringLiteral("ارزش: ۹,۸۶۶,۶۶۷ تومان"));
    QCOMPARE(page.due.text(), QStringLiteral("مبلغ قابل پرداخت: ۳,۲۵۷,۳۳۳ تومان"));
    QCOMPARE(page.amountInWords,
             QStringLiteral("سه میلیون و دویست و پنجاه و هفت هزار و سیصد و سی و سه تومان"));
    QVERIFY(page.printedAt.isEmpty());
}

// Who pays, in words: the customer, or (when the old gold is worth more) the shop.
void TestPrintedEstimate::due_data() {
    QTest::addColumn<Estimate>("estimate");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("words");

    QTest::newRow("sale") << estimateOf(Currency::Rial, workedPiece())
                          << QStringList{QStringLiteral("جمع خرید: ۱۳۱,۲۴۰,۰۰۰ ریال"),
                                         QStringLiteral("جمع مالیات: ۲,۸۴۰,۰۰۰ ریال")}
                          << QStringLiteral("مبلغ قابل پرداخت: ۱۳۱,۲۴۰,۰۰۰ ریال")
                          << QStringLiteral("یکصد و سی و یک میلیون و دویست و چهل هزار ریال");
    QTest::newRow("exchange, shop pays")
        << estimateOf(Currency::Rial, newPieceOf(2, 10'000'000, 20, 7, 10),
                      oldGoldOf(10, 10'000'000))
        << QStringList{QStringLiteral("جمع خرید: ۲۶,۲۴۸,۰۰۰ ریال"),
                       QStringLiteral("جمع مالیات: ۵۶۸,۰۰۰ ریال"),
                       QStringLiteral("جمع طلای کهنه: ۹۸,۶۶۶,۶۶۷ ریال")}
        << QStringLiteral("مبلغ قابل پرداخت به مشتری: ۷۲,۴۱۸,۶۶۷ ریال")
        << QStringLiteral("هفتاد و دو میلیون و چهارصد و هجده هزار و ششصد و شصت و هفت ریال");
    QTest::newRow("buy-back, Toman")
        << estimateOf(Currency::Toman, oldGoldOf(10, 10'000'000, 750))
        << QStringList{QStringLiteral("جمع طلای کهنه: ۱۰,۰۰۰,۰۰۰ تومان")}
        << QStringLiteral("مبلغ قابل پرداخت به مشتری: ۱۰,۰۰۰,۰۰۰ تومان")
        << QStringLiteral("ده میلیون تومان");
    QTest::newRow("even") << estimateOf(Currency::Rial, newPieceOf(1, 10'000'000, 0, 0, 10),
                                        oldGoldOf(1, 10'000'000, 750))
                          << QStringList{QStringLiteral("جمع خرید: ۱۰,۰۰۰,۰۰۰ ریال"),
                                         QStringLiteral("جمع مالیات: ۰ ریال"),
                                         QStringLiteral("جمع طلای کهنه: ۱۰,۰۰۰,۰۰۰ ریال")}
                          << QStringLiteral("مبلغ قابل پرداخت: ۰ ریال")
                          << QStringLiteral("صفر ریال");
    QTest::newRow("no lines") << Estimate() << QStringList()
                              << QStringLiteral("مبلغ قابل پرداخت: ۰ ریال")
                              << QStringLiteral("صفر ریال");
}

void TestPrintedEstimate::due() {
    QFETCH(Estimate, estimate);
    QFETCH(QStringList, totals);
    QFETCH(QString, due);
    QFETCH(QString, words);
    const PrintedEstimate page = PrintedEstimate::of(estimate);
    QStringList rows;
    for (const PrintedRow &row : page.totals)
        rows.append(row.text());
    QCOMPARE(rows, totals);
    QCOMPARE(page.due.text(), due);
    QCOMPARE(page.customerPays, estimate.totals().customerPays());
    QCOMPARE(page.amountInWords, words);
}

// How each kind of line and price is labelled.
void TestPrintedEstimate::lineRows_data() {
    QTest::addColumn<Estimate>("estimate");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("rows");

    NewPieceInputs fixedWage = workedPiece(QStringLiteral("  "));
    fixedWage.wage = {Wage::Kind::PerGram, 1'500'000};
    fixedWage.price = GoldPrice::fromMazaneh(43'318'000);
    QTest::newRow("fixed wage, mazaneh")
        << estimateOf(Currency::Toman, fixedWage) << QStringLiteral("۱. طلای نو")
        << QStringList{QStringLiteral("وزن: ۱۰ گرم"),
                       QStringLiteral("عیار: ۷۵۰"),
                       QStringLiteral("نرخ هر گرم طلای ۱۸ عیار: ۱,۰۰۰,۰۰۰ تومان، از مظنه "
                                      "۴,۳۳۱,۸۰۰ تومان"),
                       QStringLiteral("ارزش طلا: ۱۰,۰۰۰,۰۰۰ تومان"),
                       QStringLiteral("اجرت (هر گرم ۱۵۰,۰۰۰ تومان): ۱,۵۰۰,۰۰۰ تومان"),
                       QStringLiteral("سود (۷ %): ۸۰۵,۰۰۰ تومان"),
                       QStringLiteral("مالیات (۱۰ %): ۲۳۰,۵۰۰ تومان")};
    NewPieceInputs typedAt740 = newPieceOf(2.5, 0, 18.5, 7.25, 9, QStringLiteral("النگو"));
    typedAt740.purity = 740;
    typedAt740.price = GoldPrice::typed(9'866'667, 740);
    QTest::newRow("price typed at the piece's purity")
        << estimateOf(Currency::Rial, typedAt740) << QStringLiteral("۱. النگو (طلای نو)")
        << QStringList{QStringLiteral("وزن: ۲.۵ گرم"),
                       QStringLiteral("عیار: ۷۴۰"),
                       QStringLiteral("نرخ هر گرم طلای عیار ۷۴۰: ۹,۸۶۶,۶۶۷ ریال، قیمت وارد شده"),
                       QStringLiteral("ارزش طلا: ۲۴,۶۶۶,۶۶۸ ریال"),
                       QStringLiteral("اجرت (۱۸.۵ %): ۴,۵۶۳,۳۳۳ ریال"),
                       QStringLiteral("سود (۷.۲۵ %): ۲,۱۱۹,۱۷۵ ریال"),
                       QStringLiteral("مالیات (۹ %): ۶۰۱,۴۲۶ ریال")};
    OldGoldInputs deducted = oldGoldOf(3.217, 10'000'000, 585, 1.5, QStringLiteral("گوشواره"));
    deducted.price = GoldPrice::market(10'000'000, QDateTime());
    QTest::newRow("old gold with a deduction, market price without a time")
        << estimateOf(Currency::Rial, deducted) << QStringLiteral("۱. گوشواره (طلای کهنه)")
        << QStringList{QStringLiteral("وزن: ۳.۲۱۷ گرم"), QStringLiteral("عیار: ۵۸۵"),
                       QStringLiteral("نرخ هر گرم طلای ۱۸ عیار: ۱۰,۰۰۰,۰۰۰ ریال، قیمت بازار"),
                       QStringLiteral("کسر: ۱.۵ %")};
}

void TestPrintedEstimate::lineRows() {
    QFETCH(Estimate, estimate);
    QFETCH(QString, heading);
    QFETCH(QStringList, rows);
    const PrintedLine line = PrintedEstimate::of(estimate).lines.at(0);
    QCOMPARE(line.heading(), heading);
    QStringList texts;
    for (const PrintedRow &row : line.rows)
        texts.append(row.text());
    QCOMPARE(texts, rows);
}

// Over awkward fractions, in both currencies, what the page prints adds up: each new piece's
// total is the sum of its parts, each total the sum of the lines, and the amount due the
// difference; the naive rounding of the unrounded sums would differ on most rows.
void TestPrintedEstimate::printedLinesAddUp_data() {
    QTest::addColumn<Estimate>("estimate");
    QTest::addColumn<bool>("roundingMatters");

    const double price = 9'876'543.21;
    QTest::newRow("fractional weights")
        << estimateOf(Currency::Rial, newPieceOf(2.345, price, 17.5, 7, 9),
                      newPieceOf(1.005, price, 18, 7, 10), oldGoldOf(3.333, price))
        << false;
    NewPieceInputs wagePerGram = newPieceOf(0.777, 0, 0, 6.5, 9);
    wagePerGram.purity = 740;
    wagePerGram.price = GoldPrice::typed(9'866'667, 740);
    wagePerGram.wage = {Wage::Kind::PerGram, 123'456.7};
    NewPieceInputs second = wagePerGram;
    second.weight = 1.15;
    second.wage.value = 98'765.4;
    second.profitPercent = 7;
    QTest::newRow("wage per gram at 740")
        << estimateOf(Currency::Rial, wagePerGram, second) << true;
    const OldGoldInputs fives = oldGoldOf(1, 1'000'005, 750); // 1,000,005 Rial: 100,000.5 Toman
    QTest::newRow("three fives") << estimateOf(Currency::Rial, fives, fives, fives) << true;
    const NewPieceInputs small = newPieceOf(0.333, 10'000'000, 20, 7, 10);
    QTest::newRow("many small pieces")
        << estimateOf(Currency::Rial, small, small, small, small, small, small, small,
                      oldGoldOf(2.111, 10'000'000, 740, 1.25))
        << true;
    const double price2 = 10'123'456.7;
    QTest::newRow("shop pays") << estimateOf(Currency::Rial, newPieceOf(0.15, price2, 12.5, 5, 10),
                                             oldGoldOf(7.77, price2, 740, 0.5),
                                             oldGoldOf(1.234, price2, 585, 2))
                               << true;
    NewPieceInputs at585 = newPieceOf(4.05, 9'999'999.5, 21, 7.25, 9);
    at585.purity = 585;
    NewPieceInputs at900 = newPieceOf(0.12, 9'999'999.5, 30, 10, 10);
    at900.purity = 900;
    QTest::newRow("odd purities") << estimateOf(Currency::Rial, at585, at900) << true;
}

void TestPrintedEstimate::printedLinesAddUp() {
    QFETCH(Estimate, estimate);
    QFETCH(bool, roundingMatters);

    // The unrounded amount due, as a careless page would round it.
    double exactDue = 0;
    for (const EstimateLine &line : estimate.lines()) {
        if (const auto *piece = std::get_if<NewPieceLine>(&line))
            exactDue += NewPieceLine::amounts(piece->inputs).total;
        else
            exactDue -= OldGoldLine::value(std::get<OldGoldLine>(line).inputs);
    }
    bool naiveDiffers = false;

    for (const Currency currency : {Currency::Rial, Currency::Toman}) {
        const QString name = currency == Currency::Rial ? u"Rial"_qs : u"Toman"_qs;
        estimate.setCurrency(currency);
        const PrintedEstimate page = PrintedEstimate::of(estimate);
        qint64 newPieces = 0, tax = 0, oldGold = 0;
        for (const PrintedLine &line : page.lines) {
            const qint64 total = amountOf(line.total.value);
            if (line.isOldGold) {
                oldGold += total;
                continue;
            }
            qint64 parts = 0;
            for (const PrintedRow &row : line.rows.mid(3)) // after weight, purity and price
                parts += amountOf(row.value);
            QVERIFY2(parts == total, qPrintable(name + u": line "_qs + line.number));
            newPieces += total;
            tax += amountOf(line.rows.last().value);
        }
        QHash<QString, qint64> totals;
        for (const PrintedRow &row : page.totals)
            totals.insert(row.label, amountOf(row.value));
        QCOMPARE(totals.value(QStringLiteral("جمع خرید")), newPieces);
        QCOMPARE(totals.value(QStringLiteral("جمع مالیات")), tax);
        QCOMPARE(totals.value(QStringLiteral("جمع طلای کهنه")), oldGold);
        const qint64 due = newPieces - oldGold;
        QCOMPARE(page.customerPays, due >= 0);
        QCOMPARE(page.due.label, PrintedEstimate::dueLabel(due >= 0));
        QCOMPARE(amountOf(page.due.value), std::abs(due));
        QCOMPARE(page.amountInWords, AmountWords::amountText(due, currency).value());

        const double naive = currency == Currency::Rial ? exactDue : exactDue / 10;
        naiveDiffers = naiveDiffers || std::llround(naive) != due;
    }
    QCOMPARE(naiveDiffers, roundingMatters);
}

void TestPrintedEstimate::weightText_data() {
    QTest::addColumn<double>("grams");
    QTest::addColumn<bool>("showMesghal");
    QTest::addColumn<QString>("text");

    QTest::newRow("grams") << 2.345 << false << QStringLiteral("۲.۳۴۵ گرم");
    QTest::newRow("10 g with mesghal") << 10.0 << true << QStringLiteral("۱۰ گرم (۲.۱۷۰ مثقال)");
    QTest::newRow("one mesghal") << 4.6083 << true << QStringLiteral("۴.۶۰۸۳ گرم (۱.۰۰۰ مثقال)");
    QTest::newRow("small") << 0.25 << true << QStringLiteral("۰.۲۵ گرم (۰.۰۵۴ مثقال)");
}

void TestPrintedEstimate::weightText() {
    QFETCH(double, grams);
    QFETCH(bool, showMesghal);
    QFETCH(QString, text);
    QCOMPARE(PrintedEstimate::weightText(grams, showMesghal), text);
    // The page asks for it through its options.
    Estimate estimate = estimateOf(Currency::Rial, oldGoldOf(grams, 10'000'000));
    PrintOptions options;
    options.showMesghal = showMesghal;
    QCOMPARE(PrintedEstimate::of(estimate, options).lines.at(0).rows.at(0).value, text);
    // Or the estimate itself asks for it.
    estimate.setShowsMesghal(showMesghal);
    QCOMPARE(PrintedEstimate::of(estimate).lines.at(0).rows.at(0).value, text);
}

// No shop, number, time or customer: those texts are empty and their rows absent, and the
// notice is still there. What the jeweller typed is put on one line with Persian digits, so
// every line of the copy keeps its right-to-left mark.
void TestPrintedEstimate::bareEstimate() {
    Estimate estimate =
        estimateOf(Currency::Rial, workedPiece(QStringLiteral(" گردنبند\n 2  ردیفه ")));
    estimate.setCustomer({QStringLiteral("\t"), QStringLiteral(" ")});
    const PrintedEstimate page = PrintedEstimate::of(estimate);
    QVERIFY(page.shopName.isEmpty());
    QVERIFY(page.details.isEmpty());
    const QStringList lines = page.plainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.mid(0, 3), (QStringList{QStringLiteral("\u200Fبرآورد قیمت طلا"), QString(),
                                           QStringLiteral("\u200F۱. گردنبند ۲ ردیفه (طلای نو)")}));
    QCOMPARE(lines.last(), QStringLiteral("\u200Fبرآورد قیمت؛ فاکتور رسمی نیست"));
    for (const QString &line : lines)
        QVERIFY2(line.isEmpty() || line.startsWith(QChar(0x200F)), qPrintable(line));
}

QTEST_APPLESS_MAIN(TestPrintedEstimate)
#include "tst_printed_estimate.moc"
