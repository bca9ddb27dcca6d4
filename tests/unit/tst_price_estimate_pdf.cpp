// The price estimate written as a PDF, read back with the PDF's own structure and pdftotext.
#include "estimate/price_estimate_pdf.h"
#include "pdf_reading.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {
const QString priceTime = QStringLiteral("به\u200Cروزرسانی قیمت: ۱۴۰۵/۰۹/۲۴ ساعت ۱۴:۰۵");

// The worked example in Rial: 10,000,000 a gram, wage 20 %, profit 7 %, tax 10 %, 2.5 g.
PriceEstimate workedExample() {
    PriceEstimateInputs in;
    in.price = QStringLiteral("۱۰,۰۰۰,۰۰۰");
    in.weight = QStringLiteral("۲.۵");
    in.purity = QStringLiteral("۷۵۰");
    in.profit = QStringLiteral("۷");
    in.wage = QStringLiteral("۲۰");
    in.tax = QStringLiteral("۱۰");
    in.priceTime = priceTime;
    return PriceEstimate(
        in, PriceEstimateResults::from(OrnimoLogic::calculateDetailed(1e7, 0, 20, 7, 10, 2.5),
                                       false, QStringLiteral("مبنای محاسبه: ۱۰,۰۰۰,۰۰۰ ریال")));
}

const QDateTime madeAt(QDate(2026, 12, 15), QTime(14, 32), QTimeZone("Asia/Tehran"));

// Letters and digits in their order: pdftotext gives Arabic letters in their shaped
// (presentation) forms, and spaces and places punctuation of a right-to-left line its own way.
QString letters(const QString &text) {
    return text.normalized(QString::NormalizationForm_KC)
        .remove(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}]")));
}
} // namespace

class TestPriceEstimatePdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void onePageA5WithEmbeddedFonts();
    void textReadsBack();
    void everyWordReadsBack_data();
    void everyWordReadsBack();
    void onlyTheAppsFontsTagged();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();
    void names();

private:
    QTemporaryDir _dir;
    QString _path;
    QByteArray _pdf;
};

void TestPriceEstimatePdf::initTestCase() {
    QStandardPaths::setTestModeEnabled(true); // the fonts' cache folder is the test's own
    // The app registers these from its resources at start.
    const QDir fonts(QStringLiteral(TAVLO_FONT_DIR));
    for (const QString &name : fonts.entryList({QStringLiteral("Vazirmatn-*.ttf")}))
        QVERIFY(QFontDatabase::addApplicationFont(fonts.filePath(name)) >= 0);
    QVERIFY(_dir.isValid());
    _path = _dir.filePath(PriceEstimatePdf::defaultFileName(madeAt));
    QVERIFY(PriceEstimatePdf::write(_path, workedExample(), madeAt));
    QFile file(_path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    _pdf = file.readAll();
    // Only the document: the temporary file is gone.
    QCOMPARE(QDir(_dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{PriceEstimatePdf::defaultFileName(madeAt)});
}

void TestPriceEstimatePdf::onePageA5WithEmbeddedFonts() {
    QVERIFY(_pdf.startsWith("%PDF-"));
    const QString pdf = QString::fromLatin1(_pdf);
    QCOMPARE(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))), 1);

    const QRegularExpressionMatch box =
        QRegularExpression(
            QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"))
            .match(pdf);
    QVERIFY(box.hasMatch());
    // A5 is 148 mm by 210 mm, upright.
    QVERIFY(qAbs(box.captured(1).toDouble() - 148 / 25.4 * 72) < 0.5);
    QVERIFY(qAbs(box.captured(2).toDouble() - 210 / 25.4 * 72) < 0.5);

    QVERIFY(pdf.contains(QLatin1String("/FontFile2")));
    QVERIFY(pdf.contains(QLatin1String("Vazirmatn")));
}

void TestPriceEstimatePdf::textReadsBack() {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QProcess process;
    process.start(tool,
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), _path, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QString text = letters(QString::fromUtf8(process.readAllStandardOutput()));
    for (const QString &expected :
         {PriceEstimatePdf::title(), QStringLiteral("۳۲,۸۱۰,۰۰۰ ریال"),
          QStringLiteral("مبنای محاسبه: ۱۰,۰۰۰,۰۰۰ ریال"), PriceEstimatePdf::warningTitle()})
        QVERIFY2(text.contains(letters(expected)), qPrintable(expected + u"\n---\n"_qs + text));
}

// Every text of the page comes back word for word, in plain and in layout mode: letters in
// joined forms and ligatures (تک, لا) mapped to the letters themselves, not presentation forms,
// no space inside a word, the zero-width non-joiner kept.
void TestPriceEstimatePdf::everyWordReadsBack_data() {
    QTest::addColumn<bool>("layout");
    QTest::newRow("plain") << false;
    QTest::newRow("layout") << true;
}

void TestPriceEstimatePdf::everyWordReadsBack() {
    QFETCH(bool, layout);
    if (!PdfReading::available())
        QSKIP("poppler-utils is not installed");
    const std::optional<QString> text = PdfReading::text(_path, 0, layout);
    QVERIFY(text);
    const QStringList found = PdfReading::tokens(*text);
    const PriceEstimate estimate = workedExample();
    QStringList expected = {PriceEstimatePdf::title(),
                            PriceEstimatePdf::dateTimeText(madeAt),
                            estimate.basisLine(),
                            priceTime,
                            PriceEstimatePdf::warningTitle(),
                            PriceEstimatePdf::warningText()};
    for (const PriceEstimateLine &line : estimate.inputLines() + estimate.resultLines())
        expected << line.label << line.value;
    // The words the copy of the Qt-drawn page had lost, each on its own.
    expected << QStringLiteral("درصد تکفروشی") << QStringLiteral("رسمی") << QStringLiteral("نهایی")
             << QStringLiteral("طلا");
    for (const QString &phrase : expected)
        QVERIFY2(PdfReading::hasRun(found, phrase), qPrintable(phrase + u"\n---\n"_qs + *text));
}

// Only Vazirmatn, embedded, whatever the system has; the content tagged for screen readers.
void TestPriceEstimatePdf::onlyTheAppsFontsTagged() {
    if (!PdfReading::available())
        QSKIP("poppler-utils is not installed");
    const PdfReading::Info info = PdfReading::info(_path);
    QVERIFY(!info.fonts.isEmpty());
    for (const QString &font : info.fonts)
        QVERIFY2(font.startsWith(QLatin1String("Vazirmatn-")), qPrintable(font));
    QVERIFY(info.tagged);
}

// Where the file cannot be made, the writer says so and leaves nothing (tests run as root, so
// permissions would not stop it: a parent that is a file or a target that is a folder does).
void TestPriceEstimatePdf::failedWriteLeavesNothing_data() {
    QTest::addColumn<QString>("relative");
    QTest::newRow("parent is a file") << QStringLiteral("blocker/estimate.pdf");
    QTest::newRow("target is a folder") << QStringLiteral("folder");
    QTest::newRow("parent missing") << QStringLiteral("missing/estimate.pdf");
}

void TestPriceEstimatePdf::failedWriteLeavesNothing() {
    QFETCH(QString, relative);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QStringList before =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    QVERIFY(!PriceEstimatePdf::write(dir.filePath(relative), workedExample(), madeAt));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             before);
    QVERIFY(QDir(dir.filePath(QStringLiteral("folder"))).isEmpty());
    QCOMPARE(QFileInfo(blocker).size(), 0);
}

void TestPriceEstimatePdf::names() {
    // The time to the minute, so estimates of one day do not share a name (one minute's are
    // numbered by the save dialog); no ":" (not in a name on a FAT disk).
    QCOMPARE(PriceEstimatePdf::defaultFileName(
                 QDateTime(QDate(2026, 4, 1), QTime(9, 5, 59), madeAt.timeZone())),
             QStringLiteral("برآورد قیمت طلا ۱۴۰۵-۰۱-۱۲ ۰۹-۰۵.pdf"));
    QCOMPARE(PriceEstimatePdf::dateTimeText(madeAt), QStringLiteral("۱۴۰۵/۰۹/۲۴ ساعت ۱۴:۳۲"));
}

QTEST_MAIN(TestPriceEstimatePdf)
#include "tst_price_estimate_pdf.moc"
