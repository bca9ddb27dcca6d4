// Page documents written as PDF: sheets that flow, receipts as tall as their content, read back
// with poppler's tools; the fonts on disk; a write that fails half-way.
#include "estimate/page_writer.h"
#include "pdf_reading.h"
#include "utils/persian_helper.h"

#include <QDir>
#include <QFile>
#include <QResource>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {
QString fa(int n) {
    return PersianHelper::toPersian(QString::number(n));
}

qreal points(qreal millimetres) {
    return millimetres * 72 / 25.4;
}

const QString shop = QStringLiteral("طلافروشی نمونه");
const QString listTitle = QStringLiteral("فهرست اقلام");

// A shop's list of `count` pieces: a header, a table, a total and a closing line.
PageDocument pieceList(int count) {
    PageDocument document;
    document.title = listTitle;
    document.header.append(PageTitle{listTitle, {shop}, {}});
    PageTable table;
    table.columns = {{QStringLiteral("شرح"), 2, false},
                     {QStringLiteral("وزن"), 1, true},
                     {QStringLiteral("مبلغ"), 1.5, true}};
    for (int i = 1; i <= count; ++i)
        table.rows.append(
            {QStringLiteral("انگشتر شماره ") + fa(i), fa(i) + QStringLiteral(".۵ گرم"),
             PersianHelper::groupedNumberText(1'000'000.0 * i) + QStringLiteral(" ریال")});
    document.body.append(table);
    document.body.append(PageTotals{{{QStringLiteral("جمع وزن"), QStringLiteral("۱۰ گرم")}},
                                    {QStringLiteral("مبلغ کل"), QStringLiteral("۵۵,۰۰۰,۰۰۰ ریال")},
                                    QStringLiteral("پنجاه و پنج میلیون ریال")});
    document.foot.append(PageFooter{QStringLiteral("برآورد قیمت؛ فاکتور رسمی نیست")});
    document.pageLabel = PageWriter::pageLabel;
    return document;
}
} // namespace

class TestPageWriter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void a5FlowsOverSheets();
    void receiptIsOneSheetOfTheRollsWidth_data();
    void receiptIsOneSheetOfTheRollsWidth();
    void pageLabels();
    void fontsAreWrittenOnceAndRepaired();
    void failedWriteLeavesTheFileUntouched();

private:
    QTemporaryDir _dir;
};

void TestPageWriter::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_dir.isValid());
}

// Forty lines take three A5 sheets: each sheet has the header, the table's headings and its
// number; every line comes back, and the closing line only on the last sheet.
void TestPageWriter::a5FlowsOverSheets() {
    const QString path = _dir.filePath(QStringLiteral("list.pdf"));
    QString error;
    QVERIFY2(PageWriter::write(path, pieceList(40), PageFormat::A5, &error), qPrintable(error));
    if (!PdfReading::available())
        QSKIP("poppler-utils is not installed");
    const PdfReading::Info sheets = PdfReading::info(path);
    QCOMPARE(sheets.pages, 3);
    QVERIFY(qAbs(sheets.width - points(148)) < 0.5);
    QVERIFY(qAbs(sheets.height - points(210)) < 0.5);
    QVERIFY(sheets.tagged);

    QStringList all;
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfReading::text(path, page).value_or(QString());
        const QStringList found = PdfReading::tokens(text);
        const QString label = QStringLiteral("صفحه ") + fa(page) + QStringLiteral(" از ۳");
        QVERIFY2(PdfReading::hasRun(found, label), qPrintable(label + u"\n---\n"_qs + text));
        for (const QString &header : {listTitle, shop, QStringLiteral("شرح"), QStringLiteral("وزن"),
                                      QStringLiteral("مبلغ")})
            QVERIFY2(PdfReading::hasRun(found, header), qPrintable(header + u"\n---\n"_qs + text));
        QCOMPARE(PdfReading::hasRun(found, QStringLiteral("برآورد قیمت؛ فاکتور رسمی نیست")),
                 page == 3);
        all += found;
    }
    for (int i = 1; i <= 40; ++i) {
        for (const QString &cell :
             {QStringLiteral("انگشتر شماره ") + fa(i), fa(i) + QStringLiteral(".۵ گرم"),
              PersianHelper::groupedNumberText(1'000'000.0 * i)})
            QVERIFY2(PdfReading::hasRun(all, cell), qPrintable(cell));
    }
    for (const QString &total : {QStringLiteral("مبلغ کل"), QStringLiteral("۵۵,۰۰۰,۰۰۰ ریال"),
                                 QStringLiteral("پنجاه و پنج میلیون ریال")})
        QVERIFY2(PdfReading::hasRun(all, total), qPrintable(total));
}

void TestPageWriter::receiptIsOneSheetOfTheRollsWidth_data() {
    QTest::addColumn<PageFormat>("format");
    QTest::addColumn<qreal>("widthMm");
    QTest::newRow("80 mm") << PageFormat::Receipt80 << 80.0;
    QTest::newRow("58 mm") << PageFormat::Receipt58 << 58.0;
}

// One sheet as wide as the roll and as tall as its content, every line in it, no page number.
void TestPageWriter::receiptIsOneSheetOfTheRollsWidth() {
    QFETCH(PageFormat, format);
    QFETCH(qreal, widthMm);
    const QString shortPath = _dir.filePath(QStringLiteral("short.pdf"));
    const QString longPath = _dir.filePath(QStringLiteral("long.pdf"));
    QVERIFY(PageWriter::write(shortPath, pieceList(3), format));
    QVERIFY(PageWriter::write(longPath, pieceList(30), format));
    if (!PdfReading::available())
        QSKIP("poppler-utils is not installed");
    const PdfReading::Info shortReceipt = PdfReading::info(shortPath);
    const PdfReading::Info longReceipt = PdfReading::info(longPath);
    QCOMPARE(shortReceipt.pages, 1);
    QCOMPARE(longReceipt.pages, 1);
    QVERIFY2(qAbs(longReceipt.width - points(widthMm)) < 0.5,
             qPrintable(QString::number(longReceipt.width)));
    QCOMPARE(shortReceipt.width, longReceipt.width);
    QVERIFY(longReceipt.height > points(210)); // longer than any sheet
    // 27 more lines, each of at least two rows (weight and amount under their headings).
    QVERIFY(longReceipt.height - shortReceipt.height > 27 * 2 * points(4));

    const QString text = PdfReading::text(longPath).value_or(QString());
    const QStringList found = PdfReading::tokens(text);
    for (int i = 1; i <= 30; ++i) {
        for (const QString &cell :
             {QStringLiteral("انگشتر شماره ") + fa(i), fa(i) + QStringLiteral(".۵ گرم"),
              PersianHelper::groupedNumberText(1'000'000.0 * i)})
            QVERIFY2(PdfReading::hasRun(found, cell), qPrintable(cell + u"\n---\n"_qs + text));
    }
    for (const QString &expected : {listTitle, shop, QStringLiteral("۵۵,۰۰۰,۰۰۰ ریال"),
                                    QStringLiteral("برآورد قیمت؛ فاکتور رسمی نیست")})
        QVERIFY2(PdfReading::hasRun(found, expected), qPrintable(expected));
    QVERIFY(!found.contains(QStringLiteral("صفحه"))); // a roll has no sheets to number
}

void TestPageWriter::pageLabels() {
    QCOMPARE(PageWriter::pageLabel(1, 2), QStringLiteral("صفحه ۱ از ۲"));
    QCOMPARE(PageWriter::pageLabel(12, 12), QStringLiteral("صفحه ۱۲ از ۱۲"));
    QCOMPARE(PageWriter::pageLabel(1, 1), QString()); // a single sheet needs no number
}

// The fonts go to the cache folder once; a file that no longer matches the resources (a
// damaged cache, or fonts of an older version) is written again.
void TestPageWriter::fontsAreWrittenOnceAndRepaired() {
    QString error;
    const QStringList files = PageWriter::fontFiles(&error);
    QVERIFY2(!files.isEmpty(), qPrintable(error));
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/fonts");
    QCOMPARE(files.size(), 3);
    for (const QString &file : files) {
        QCOMPARE(QFileInfo(file).absolutePath(), QDir(folder).absolutePath());
        QFile font(file);
        QVERIFY(font.open(QIODevice::ReadOnly));
        QCOMPARE(font.readAll(),
                 QResource(QStringLiteral(":/assets/fonts/") + QFileInfo(file).fileName())
                     .uncompressedData());
    }
    const QDateTime written = QFileInfo(files.first()).lastModified();

    {
        // Replaced, not cut short in place: the renderer may hold the old file mapped.
        QSaveFile damaged(files.at(1));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a font");
        QVERIFY(damaged.commit());
    }
    QCOMPARE(PageWriter::fontFiles(), files);
    QFile repaired(files.at(1));
    QVERIFY(repaired.open(QIODevice::ReadOnly));
    QCOMPARE(repaired.readAll(),
             QResource(QStringLiteral(":/assets/fonts/") + QFileInfo(files.at(1)).fileName())
                 .uncompressedData());
    QCOMPARE(QFileInfo(files.first()).lastModified(), written); // left alone
}

// The disk refuses the document half-way (a file size limit): the write fails and the file
// already there keeps its bytes, with no temporary file left beside it.
void TestPageWriter::failedWriteLeavesTheFileUntouched() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    QVERIFY(PageWriter::write(path, pieceList(3), PageFormat::A5)); // fonts and plugin ready
    QFile existing(path);
    QVERIFY(existing.open(QIODevice::ReadOnly));
    const QByteArray before = existing.readAll();
    existing.close();
    QVERIFY(before.size() > 8192);

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 8192;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    QString error;
    const bool written = PageWriter::write(path, pieceList(50), PageFormat::A5, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"list.pdf"_qs});
}

QTEST_GUILESS_MAIN(TestPageWriter)
#include "tst_page_writer.moc"
