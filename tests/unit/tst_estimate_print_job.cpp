// Printing an estimate through a fake lp first on the PATH, which keeps a copy of what it was
// sent: the chosen layout reaches the chosen printer, and the PDF written for it is gone once
// the job answers, or once the screen that asked is gone.
#include "estimate/estimate_pages.h"
#include "estimate/estimate_print_job.h"
#include "estimate_fixtures.h"
#include "fake_tools.h"
#include "pdf_reading.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QByteArray printed = "echo 'request id is Office-7 (1 file(s))'\n";

PrintedEstimate counterPage() {
    PrintOptions options;
    options.zone = QTimeZone("Asia/Tehran");
    return PrintedEstimate::of(counterEstimate(Currency::Rial), options);
}

// What the job leaves in the cache folder: nothing, once it has answered.
QStringList leftovers() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .entryList({QStringLiteral("print-*")}, QDir::AllEntries | QDir::Hidden);
}
} // namespace

class TestEstimatePrintJob : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printsTheChosenLayout_data();
    void printsTheChosenLayout();
    void failureIsAnsweredAndCleanedUp_data();
    void failureIsAnsweredAndCleanedUp();
    void goneContextGetsNoAnswer();
};

void TestEstimatePrintJob::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();
}

void TestEstimatePrintJob::printsTheChosenLayout_data() {
    QTest::addColumn<PageFormat>("format");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QStringList>("leading"); // lp's arguments before "--" and the file
    QTest::addColumn<qreal>("widthMm");
    QTest::newRow("A5, default printer") << PageFormat::A5 << QString() << QStringList{} << 148.0;
    QTest::newRow("80 mm, chosen printer") << PageFormat::Receipt80 << u"Counter_80mm"_qs
                                           << QStringList{u"-d"_qs, u"Counter_80mm"_qs} << 80.0;
    QTest::newRow("58 mm") << PageFormat::Receipt58 << u"Kitchen 58"_qs
                           << QStringList{u"-d"_qs, u"Kitchen 58"_qs} << 58.0;
}

void TestEstimatePrintJob::printsTheChosenLayout() {
    QFETCH(PageFormat, format);
    QFETCH(QString, printer);
    QFETCH(QStringList, leading);
    QFETCH(qreal, widthMm);
    const PrintedEstimate page = counterPage();
    QTemporaryDir kept;
    QVERIFY(kept.isValid());
    const QString copy = kept.filePath(QStringLiteral("sent.pdf"));

    QStringList arguments;
    std::optional<PrintResult> result;
    bool goneAtAnswer = false;
    QDateTime before, after;
    {
        FakeTools tools;
        // Keeps what it is sent, the last argument, as CUPS would have taken it.
        QVERIFY(tools.add(QStringLiteral("lp"), tools.recordArguments() +
                                                    "for last; do :; done\n/bin/cp -- \"$last\" '" +
                                                    QFile::encodeName(copy) + "'\n" + printed));
        QObject context;
        before = QDateTime::currentDateTime();
        EstimatePrintJob::print(page, format, printer, &context, [&](const PrintResult &r) {
            result = r;
            goneAtAnswer = !QFileInfo::exists(tools.recorded().value(leading.size() + 1));
        });
        after = QDateTime::currentDateTime();
        QVERIFY(!result); // never answered before the call returns
        QTRY_VERIFY(result);
        arguments = tools.recorded();
    }
    QVERIFY2(result->sent, qPrintable(result->error));
    QCOMPARE(result->job, QStringLiteral("Office-7"));
    QCOMPARE(arguments.mid(0, leading.size() + 1), leading + QStringList{u"--"_qs});
    QCOMPARE(arguments.size(), leading.size() + 2);
    const QFileInfo sent(arguments.last());
    // Named as the save dialog names it, so the printer's queue says which estimate it is.
    QVERIFY2(sent.fileName() == EstimatePages::fileName(page, before, format) ||
                 sent.fileName() == EstimatePages::fileName(page, after, format),
             qPrintable(sent.fileName()));
    QVERIFY(sent.absoluteFilePath().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u'/'));
    QVERIFY(goneAtAnswer);
    QVERIFY(!sent.dir().exists());
    QCOMPARE(leftovers(), QStringList());

    if (!PdfReading::available())
        QSKIP("poppler-utils is not installed");
    const PdfReading::Info info = PdfReading::info(copy);
    QVERIFY2(qAbs(info.width - widthMm * 72 / 25.4) < 0.5, qPrintable(QString::number(info.width)));
    const QStringList found = PdfReading::tokens(PdfReading::text(copy).value_or(QString()));
    QVERIFY(PdfReading::hasRun(found, page.shopName));
    QVERIFY(PdfReading::hasRun(found, page.due.value));
}

// lp refuses the job, or is not there: the answer says why, after the call returns, and the
// PDF is gone.
void TestEstimatePrintJob::failureIsAnsweredAndCleanedUp_data() {
    QTest::addColumn<QByteArray>("lp"); // empty: no lp
    QTest::addColumn<QString>("error");
    QTest::newRow("printer refuses")
        << QByteArray("echo 'lp: Error - The printer or class does not exist.' >&2\nexit 1\n")
        << QStringLiteral("lp: Error - The printer or class does not exist.");
    QTest::newRow("no lp") << QByteArray() << QStringLiteral("lp is not installed");
}

void TestEstimatePrintJob::failureIsAnsweredAndCleanedUp() {
    QFETCH(QByteArray, lp);
    QFETCH(QString, error);
    FakeTools tools;
    if (!lp.isEmpty())
        QVERIFY(tools.add(QStringLiteral("lp"), lp));
    QObject context;
    std::optional<PrintResult> result;
    EstimatePrintJob::print(counterPage(), PageFormat::A5, u"Gone"_qs, &context,
                            [&](const PrintResult &r) { result = r; });
    QVERIFY(!result);
    QTRY_VERIFY(result);
    QVERIFY(!result->sent);
    QVERIFY(result->job.isEmpty());
    QCOMPARE(result->error, error);
    QCOMPARE(leftovers(), QStringList());
}

// The screen that asked is gone while lp runs: no answer comes, lp is stopped and the PDF is
// removed all the same.
void TestEstimatePrintJob::goneContextGetsNoAnswer() {
    FakeTools tools;
    QVERIFY(tools.add(QStringLiteral("lp"), "exec /bin/sleep 30\n"));
    auto context = std::make_unique<QObject>();
    bool answered = false;
    EstimatePrintJob::print(counterPage(), PageFormat::Receipt80, {}, context.get(),
                            [&](const PrintResult &) { answered = true; });
    QTRY_COMPARE(context->findChildren<QProcess *>().size(), 1); // lp, running
    QCOMPARE(leftovers().size(), 1);
    context.reset();
    QCOMPARE(leftovers(), QStringList());
    QTest::qWait(200);
    QVERIFY(!answered);
}

QTEST_GUILESS_MAIN(TestEstimatePrintJob)
#include "tst_estimate_print_job.moc"
