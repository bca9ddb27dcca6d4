// The counter's estimate on paper: every text of the printed estimate read back from the PDF
// of an A5 estimate of three sheets and of both receipt rolls, the shop's logo drawn from PNG
// and SVG files or left out, the names the save dialog offers.
#include "estimate/estimate_pages.h"
#include "estimate_fixtures.h"
#include "pdf_reading.h"
#include "utils/persian_helper.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QTimeZone tehran("Asia/Tehran");

qreal points(qreal millimetres) {
    return millimetres * 72 / 25.4;
}

QString fa(qint64 n) {
    return PersianHelper::toPersian(QString::number(n));
}

// `count` lines of every kind a counter takes, in turn: a ring at the market price, a
// bracelet with a wage per gram from a mazaneh, a necklace at a typed price, old gold bought
// back at 740 with a deduction, and old gold at a typed purity.
Estimate counterOf(int count, Currency currency = Currency::Rial) {
    Estimate estimate;
    estimate.setCurrency(currency);
    const GoldPrice market = GoldPrice::market(10'000'000, utc(10, 30));
    for (int i = 1; i <= count; ++i) {
        const QString n = QString::number(i);
        Estimate::Edit edit = Estimate::Edit::Done;
        switch (i % 5) {
        case 1: {
            NewPieceInputs ring = newPieceOf(2.345 + i, 0, 18.5, 7, 10, u"انگشتر "_qs + n);
            ring.price = market;
            edit = estimate.addNewPiece(ring);
            break;
        }
        case 2: {
            NewPieceInputs bracelet = newPieceOf(7.1 + i, 0, 0, 7.25, 9, u"دستبند "_qs + n);
            bracelet.price = GoldPrice::fromMazaneh(43'318'000);
            bracelet.wage = {Wage::Kind::PerGram, 1'234'567};
            edit = estimate.addNewPiece(bracelet);
            break;
        }
        case 3:
            edit = estimate.addNewPiece(
                newPieceOf(0.777 * i, 9'876'543.21, 21, 6.5, 10, u"گردنبند "_qs + n));
            break;
        case 4: {
            OldGoldInputs old = oldGoldOf(3.217 * i, 0, 740, 1.5, u"طلای شکسته "_qs + n);
            old.price = market;
            edit = estimate.addOldGold(old);
            break;
        }
        default:
            edit = estimate.addOldGold(oldGoldOf(1.5 + i, 10'123'456.7, 585));
            break;
        }
        if (edit != Estimate::Edit::Done)
            QTest::qFail("a fixture line was refused", __FILE__, __LINE__);
    }
    estimate.setShop({QStringLiteral("طلا و جواهر نمونه"),
                      QStringLiteral("تهران، بازار بزرگ، راسته طلافروشان، پلاک ۱۲"),
                      QStringLiteral("021-5555 1234"), QString()});
    estimate.setNumber(123);
    estimate.setCreatedAt(utc(11, 2));
    estimate.setCustomer({QStringLiteral("مریم احمدی"), QStringLiteral("0912 123 4567")});
    return estimate;
}

PrintedEstimate printedOf(const Estimate &estimate, const QString &logoPath = {}) {
    PrintOptions options;
    options.zone = tehran;
    options.printedAt = utc(11, 5);
    PrintedEstimate printed = PrintedEstimate::of(estimate, options);
    printed.logoPath = logoPath;
    return printed;
}

// Every text the page must carry, each as it is printed: the shop, the details, each line's
// heading, rows and total, the totals, the amount due in words, the notice and the print time.
QStringList everyText(const PrintedEstimate &printed) {
    QStringList texts{printed.title, printed.shopName, printed.shopAddress, printed.shopPhone};
    for (const PrintedRow &row : printed.details)
        texts << row.label << row.value;
    for (const PrintedLine &line : printed.lines) {
        texts << line.heading();
        for (const PrintedRow &row : line.rows)
            texts << row.label << row.value;
        texts << line.total.label << line.total.value;
    }
    for (const PrintedRow &row : printed.totals)
        texts << row.label << row.value;
    texts << printed.due.label << printed.due.value << printed.amountInWords << printed.notice
          << printed.printedAt;
    texts.removeAll(QString()); // what this estimate does not have (a shop, a customer)
    return texts;
}

// The texts not found, one a line, with the text read, for the failure message.
QString missing(const QStringList &texts, const QString &read) {
    const QStringList found = PdfReading::tokens(read);
    QStringList lost;
    for (const QString &text : texts) {
        if (!PdfReading::hasRun(found, text))
            lost.append(text);
    }
    return lost.isEmpty() ? QString() : lost.join(u'\n') + u"\n--- read:\n"_qs + read;
}

// pdfimages' list: the size of each image drawn, in pixels.
std::optional<QList<QSize>> images(const QString &pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(tool, {QStringLiteral("-list"), pdf});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    QList<QSize> sizes;
    // After two heading lines: page, num, type, width, height, …; a soft mask ("smask") is
    // the transparency of the image before it.
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    for (const QString &line : lines.mid(2)) {
        const QStringList fields = line.simplified().split(u' ');
        if (fields.size() > 4 && fields.at(2) == u"image")
            sizes.append({fields.at(3).toInt(), fields.at(4).toInt()});
    }
    return sizes;
}

// The size in points of the smallest word pdftotext finds, from its boxes: a box runs from the
// font's ascent to its descent, 1.5625 times the size for Vazirmatn.
std::optional<qreal> smallestType(const QString &pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(tool, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    static const QRegularExpression word(
        QStringLiteral("<word [^>]*yMin=\"([\\d.]+)\"[^>]*yMax=\"([\\d.]+)\""));
    std::optional<qreal> smallest;
    for (const QRegularExpressionMatch &match :
         word.globalMatch(QString::fromUtf8(process.readAllStandardOutput()))) {
        const qreal size = (match.captured(2).toDouble() - match.captured(1).toDouble()) / 1.5625;
        smallest = std::min(smallest.value_or(size), size);
    }
    return smallest;
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

class TestEstimatePages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void threeSheetsOfA5();
    void counterSaleOnOneSheet();
    void receipts_data();
    void receipts();
    void entriesKeepFactsApartFromAmounts_data();
    void entriesKeepFactsApartFromAmounts();
    void logo_data();
    void logo();
    void failedWriteSaysWhyInPersian();
    void fileNames_data();
    void fileNames();

private:
    QTemporaryDir _dir;
};

void TestEstimatePages::initTestCase() {
    QStandardPaths::setTestModeEnabled(true); // the fonts' cache folder is the test's own
    QVERIFY(_dir.isValid());
}

// Enough lines for three sheets: each sheet has the shop at the top and its place at the
// foot; every text of the estimate is on one of them, the notice and the print time on the
// last only.
void TestEstimatePages::threeSheetsOfA5() {
    const PrintedEstimate printed = printedOf(counterOf(9));
    const QString path = _dir.filePath(QStringLiteral("a5.pdf"));
    QString error;
    QVERIFY2(EstimatePages::write(path, printed, PageFormat::A5, &error), qPrintable(error));
    if (!PdfReading::available())
        QSKIP("poppler-utils is not installed");
    const PdfReading::Info info = PdfReading::info(path);
    QCOMPARE(info.pages, 3);
    QVERIFY(qAbs(info.width - points(148)) < 0.5);
    QVERIFY(qAbs(info.height - points(210)) < 0.5);
    QVERIFY(info.tagged);

    QString all;
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfReading::text(path, page).value_or(QString());
        const QString place = u"صفحه "_qs + fa(page) + u" از ۳"_qs;
        const QString lost =
            missing({place, printed.shopName, printed.shopAddress, printed.shopPhone}, text);
        QVERIFY2(lost.isEmpty(), qPrintable(lost));
        const QStringList found = PdfReading::tokens(text);
        QCOMPARE(PdfReading::hasRun(found, printed.notice), page == 3);
        QCOMPARE(PdfReading::hasRun(found, printed.printedAt), page == 3);
        all += text + u'\n';
    }
    const QString lost = missing(everyText(printed), all);
    QVERIFY2(lost.isEmpty(), qPrintable(lost));
    // A line is never split over two sheets: each line's heading and total are read on one.
    for (const PrintedLine &line : printed.lines) {
        bool together = false;
        for (int page = 1; page <= 3 && !together; ++page) {
            const QStringList found =
                PdfReading::tokens(PdfReading::text(path, page).value_or(QString()));
            together = PdfReading::hasRun(found, line.heading()) &&
                       PdfReading::hasRun(found, line.total.value);
        }
        QVERIFY2(together, qPrintable(line.heading()));
    }
}

// The usual sale at the counter, a piece against old gold for a named customer, with the shop's
// details: one sheet, so it carries no sheet number.
void TestEstimatePages::counterSaleOnOneSheet() {
    const PrintedEstimate printed = printedOf(counterEstimate(Currency::Rial));
    const QString path = _dir.filePath(QStringLiteral("counter.pdf"));
    QVERIFY(EstimatePages::write(path, printed, PageFormat::A5));
    if (!PdfReading::available())
        QSKIP("poppler-utils is not installed");
    QCOMPARE(PdfReading::info(path).pages, 1);
    const QString text = PdfReading::text(path).value_or(QString());
    const QString lost = missing(everyText(printed), text);
    QVERIFY2(lost.isEmpty(), qPrintable(lost));
    QVERIFY(!PdfReading::tokens(text).contains(QStringLiteral("صفحه")));
}

void TestEstimatePages::receipts_data() {
    QTest::addColumn<PageFormat>("format");
    QTest::addColumn<qreal>("widthMm");
    QTest::addColumn<Estimate>("estimate");
    QTest::addColumn<qreal>("longerThanMm");
    QTest::newRow("80 mm") << PageFormat::Receipt80 << 80.0 << counterOf(6) << 297.0;
    QTest::newRow("58 mm, Toman") << PageFormat::Receipt58 << 58.0 << counterOf(6, Currency::Toman)
                                  << 297.0;
    // Without a shop the title heads the roll; the old gold is worth more, and the roll says
    // the shop pays.
    QTest::newRow("58 mm, no shop, the shop pays")
        << PageFormat::Receipt58 << 58.0
        << estimateOf(Currency::Rial, newPieceOf(2, 10'000'000, 20, 7, 10, u"گوشواره"_qs),
                      oldGoldOf(10, 10'000'000))
        << 100.0;
}

// One column as wide as the roll, one sheet as tall as the estimate: every text on it, none
// smaller than a thermal printer prints legibly, and no sheet number.
void TestEstimatePages::receipts() {
    QFETCH(PageFormat, format);
    QFETCH(qreal, widthMm);
    QFETCH(Estimate, estimate);
    QFETCH(qreal, longerThanMm);
    const PrintedEstimate printed = printedOf(estimate);
    QBuffer out;
    QVERIFY(out.open(QIODevice::WriteOnly));
    QString error;
    QVERIFY2(EstimatePages::write(out, printed, format, &error), qPrintable(error));
    const QString path = _dir.filePath(QStringLiteral("receipt.pdf"));
    QVERIFY(writeFile(path, out.data()));
    if (!PdfReading::available())
        QSKIP("poppler-utils is not installed");
    const PdfReading::Info info = PdfReading::info(path);
    QCOMPARE(info.pages, 1);
    QVERIFY2(qAbs(info.width - points(widthMm)) < 0.5, qPrintable(QString::number(info.width)));
    QVERIFY(info.height > points(longerThanMm));
    const QString text = PdfReading::text(path).value_or(QString());
    const QString lost = missing(everyText(printed), text);
    QVERIFY2(lost.isEmpty(), qPrintable(lost));
    QVERIFY(!PdfReading::tokens(text).contains(QStringLiteral("صفحه")));
    const std::optional<qreal> smallest = smallestType(path);
    QVERIFY(smallest);
    QVERIFY2(*smallest > 6.9, qPrintable(QString::number(*smallest)));
}

// A line's money figures stand apart from what it was priced from, in the order printed, so
// the figures that add up to its total stand together; old gold has no parts, only its value.
void TestEstimatePages::entriesKeepFactsApartFromAmounts_data() {
    QTest::addColumn<Estimate>("estimate");
    QTest::addColumn<QStringList>("facts");
    QTest::addColumn<QStringList>("amounts");

    QTest::newRow("new piece") << estimateOf(Currency::Rial, workedPiece())
                               << QStringList{u"وزن"_qs, u"عیار"_qs, u"نرخ هر گرم طلای ۱۸ عیار"_qs}
                               << QStringList{u"ارزش طلا"_qs, u"اجرت (۲۰ %)"_qs, u"سود (۷ %)"_qs,
                                              u"مالیات (۱۰ %)"_qs};
    NewPieceInputs perGram = workedPiece();
    perGram.wage = {Wage::Kind::PerGram, 1'500'000};
    perGram.price = GoldPrice::fromMazaneh(43'318'000);
    QTest::newRow("wage per gram, mazaneh, Toman")
        << estimateOf(Currency::Toman, perGram)
        << QStringList{u"وزن"_qs, u"عیار"_qs, u"نرخ هر گرم طلای ۱۸ عیار"_qs}
        << QStringList{u"ارزش طلا"_qs, u"اجرت (هر گرم ۱۵۰,۰۰۰ تومان)"_qs, u"سود (۷ %)"_qs,
                       u"مالیات (۱۰ %)"_qs};
    QTest::newRow("old gold with a deduction")
        << estimateOf(Currency::Rial, oldGoldOf(3.217, 10'000'000, 585, 1.5))
        << QStringList{u"وزن"_qs, u"عیار"_qs, u"نرخ هر گرم طلای ۱۸ عیار"_qs, u"کسر"_qs}
        << QStringList{};
}

void TestEstimatePages::entriesKeepFactsApartFromAmounts() {
    QFETCH(Estimate, estimate);
    QFETCH(QStringList, facts);
    QFETCH(QStringList, amounts);
    const PrintedEstimate printed = PrintedEstimate::of(estimate);
    for (const PageFormat format : {PageFormat::A5, PageFormat::Receipt58}) {
        const PageDocument document = EstimatePages::document(printed, format);
        QList<PageEntry> entries;
        for (const PageBlock &block : document.body) {
            if (const auto *entry = std::get_if<PageEntry>(&block))
                entries.append(*entry);
        }
        QCOMPARE(entries.size(), 1);
        const PageEntry &entry = entries.first();
        const PrintedLine &line = printed.lines.first();
        QCOMPARE(entry.heading, line.heading());
        QStringList factLabels, amountLabels;
        for (const PageRow &row : entry.facts)
            factLabels.append(row.label);
        qint64 sum = 0;
        for (const PageRow &row : entry.amounts) {
            amountLabels.append(row.label);
            sum += qint64(PersianHelper::parseSafe(row.value));
        }
        QCOMPARE(factLabels, facts);
        QCOMPARE(amountLabels, amounts);
        QCOMPARE(entry.total.label, line.total.label);
        QCOMPARE(entry.total.value, line.total.value);
        if (!amounts.isEmpty())
            QCOMPARE(sum, qint64(PersianHelper::parseSafe(entry.total.value)));
    }
}

// The logo drawn from a PNG or an SVG, scaled to what a printer can use; a file that is not
// an image, or no file, gives the page without one, never a failure.
void TestEstimatePages::logo_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content"); // empty: a PNG of `size` is made
    QTest::addColumn<QSize>("size");         // of the image drawn; empty: none

    QTest::newRow("PNG") << u"logo.png"_qs << QByteArray() << QSize(300, 120);
    QTest::newRow("large PNG, made smaller") << u"big.png"_qs << QByteArray() << QSize(720, 240);
    QTest::newRow("SVG, drawn at the size printed")
        << u"logo.svg"_qs
        << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'>"
                      "<rect width='100' height='50' fill='#c9a227'/>"
                      "<circle cx='25' cy='25' r='20' fill='#006400'/></svg>")
        << QSize(480, 240);
    QTest::newRow("not an image") << u"broken.png"_qs << QByteArray("not a picture at all")
                                  << QSize();
    QTest::newRow("missing file") << u"gone.svg"_qs << QByteArray("-") << QSize();
    QTest::newRow("no logo") << QString() << QByteArray("-") << QSize();
}

void TestEstimatePages::logo() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QSize, size);
    const QString path = file.isEmpty() ? QString() : _dir.filePath(file);
    if (content.isEmpty()) {
        QImage picture(file == u"big.png" ? QSize(3000, 1000) : size, QImage::Format_ARGB32);
        picture.fill(QColor(0xC9, 0xA2, 0x27));
        QVERIFY(picture.save(path, "PNG"));
    } else if (content != "-") {
        QVERIFY(writeFile(path, content));
    }
    const QImage image = EstimatePages::logo(path);
    QCOMPARE(image.isNull(), size.isEmpty());
    if (!image.isNull())
        QCOMPARE(image.size(), size);

    const PrintedEstimate printed = printedOf(counterOf(1), path);
    for (const PageFormat format : {PageFormat::A5, PageFormat::Receipt80}) {
        const QString pdf = _dir.filePath(QStringLiteral("logo.pdf"));
        QString error;
        QVERIFY2(EstimatePages::write(pdf, printed, format, &error), qPrintable(error));
        const std::optional<QList<QSize>> drawn = images(pdf);
        if (!drawn)
            QSKIP("pdfimages (poppler-utils) is not installed");
        QCOMPARE(*drawn, size.isEmpty() ? QList<QSize>() : QList<QSize>{size});
        const QString text = PdfReading::text(pdf).value_or(QString());
        QVERIFY2(PdfReading::hasRun(PdfReading::tokens(text), printed.shopName), qPrintable(text));
    }
}

void TestEstimatePages::failedWriteSaysWhyInPersian() {
    const PrintedEstimate printed = printedOf(counterOf(2));
    QString error;
    const QString path = _dir.filePath(QStringLiteral("missing/estimate.pdf"));
    QVERIFY(!EstimatePages::write(path, printed, PageFormat::A5, &error));
    QCOMPARE(error, QStringLiteral("ساخت فایل PDF برآورد انجام نشد"));
    QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
}

void TestEstimatePages::fileNames_data() {
    QTest::addColumn<std::optional<qint64>>("number");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<PageFormat>("format");
    QTest::addColumn<QString>("name");

    const QDateTime evening(QDate(2027, 1, 2), QTime(21, 7, 59), tehran);
    QTest::newRow("A5") << std::optional<qint64>(123) << evening << PageFormat::A5
                        << u"برآورد ۱۲۳ ۱۴۰۵-۱۰-۱۲.pdf"_qs;
    QTest::newRow("80 mm receipt") << std::optional<qint64>(123) << evening << PageFormat::Receipt80
                                   << u"برآورد ۱۲۳ ۱۴۰۵-۱۰-۱۲ رسید ۸۰ میلی\u200Cمتری.pdf"_qs;
    QTest::newRow("58 mm receipt") << std::optional<qint64>(7) << evening << PageFormat::Receipt58
                                   << u"برآورد ۷ ۱۴۰۵-۱۰-۱۲ رسید ۵۸ میلی\u200Cمتری.pdf"_qs;
    // The date where the time is given: 02:00 of Nowruz in Tehran is still the year before in
    // UTC.
    QTest::newRow("date in its own zone")
        << std::optional<qint64>(1'000'000) << QDateTime(QDate(2026, 3, 21), QTime(2, 0), tehran)
        << PageFormat::A5 << u"برآورد ۱۰۰۰۰۰۰ ۱۴۰۵-۰۱-۰۱.pdf"_qs;
    QTest::newRow("no number: the minute") << std::optional<qint64>() << evening << PageFormat::A5
                                           << u"برآورد ۱۴۰۵-۱۰-۱۲ ۲۱-۰۷.pdf"_qs;
}

void TestEstimatePages::fileNames() {
    QFETCH(std::optional<qint64>, number);
    QFETCH(QDateTime, when);
    QFETCH(PageFormat, format);
    QFETCH(QString, name);
    Estimate estimate = counterOf(1);
    estimate.setNumber(number);
    const QString made = EstimatePages::fileName(printedOf(estimate), when, format);
    QCOMPARE(made, name);
    QVERIFY(!made.contains(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F]"))));
    // A file of that name can be made.
    QVERIFY(writeFile(_dir.filePath(made), "x"));
}

QTEST_MAIN(TestEstimatePages)
#include "tst_estimate_pages.moc"
