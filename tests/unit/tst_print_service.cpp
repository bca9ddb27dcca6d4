// Printing through CUPS' command-line tools, with fake lp and lpstat scripts on the PATH that
// record how they were called; no printer is ever reached.
#include "estimate/print_service.h"
#include "fake_tools.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QByteArray printed = "echo 'request id is Office-7 (1 file(s))'\n";
} // namespace

class TestPrintService : public QObject {
    Q_OBJECT
private slots:
    void printsWithAnArgumentList_data();
    void printsWithAnArgumentList();
    void lpRefuses();
    void withoutLpNothingIsOffered();
    void slowLpIsStopped();
    void goneContextDropsTheAnswer();
    void listsPrinters_data();
    void listsPrinters();
};

// The printer and the file go to lp as arguments of their own, whatever they hold.
void TestPrintService::printsWithAnArgumentList_data() {
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("leading"); // the arguments before "--" and the file
    QTest::newRow("default printer")
        << QString() << QStringLiteral("estimate.pdf") << QStringList{};
    QTest::newRow("chosen printer")
        << QStringLiteral("Kitchen_58mm") << QStringLiteral("estimate.pdf")
        << QStringList{u"-d"_qs, u"Kitchen_58mm"_qs};
    QTest::newRow("shell characters stay text")
        << QStringLiteral("x; touch pwned") << QStringLiteral("a $(touch pwned) b.pdf")
        << QStringList{u"-d"_qs, u"x; touch pwned"_qs};
    QTest::newRow("a file named like an option")
        << QString() << QStringLiteral("-o raw.pdf") << QStringList{};
}

void TestPrintService::printsWithAnArgumentList() {
    QFETCH(QString, printer);
    QFETCH(QString, fileName);
    QFETCH(QStringList, leading);
    FakeTools tools;
    QVERIFY(tools.add(QStringLiteral("lp"), tools.recordArguments() + printed));
    QVERIFY(PrintService::available());
    const QString file = tools.dir() + QLatin1Char('/') + fileName;

    PrintService service;
    QObject context;
    std::optional<PrintResult> result;
    service.print(file, printer, &context, [&](const PrintResult &r) { result = r; });
    QVERIFY(!result); // never answered before the call returns
    QTRY_VERIFY(result);
    QVERIFY2(result->sent, qPrintable(result->error));
    QCOMPARE(result->job, QStringLiteral("Office-7"));
    QCOMPARE(tools.recorded(), leading + QStringList({u"--"_qs, file}));
    QVERIFY(!QFile::exists(tools.dir() + QStringLiteral("/pwned")));
    QVERIFY(!QFile::exists(QStringLiteral("pwned")));
}

void TestPrintService::lpRefuses() {
    FakeTools tools;
    QVERIFY(tools.add(QStringLiteral("lp"),
                      "echo 'lp: Error - The printer or class does not exist.' >&2\nexit 1\n"));
    PrintService service;
    QObject context;
    std::optional<PrintResult> result;
    service.print(QStringLiteral("/tmp/estimate.pdf"), QStringLiteral("Gone"), &context,
                  [&](const PrintResult &r) { result = r; });
    QTRY_VERIFY(result);
    QVERIFY(!result->sent);
    QVERIFY(result->job.isEmpty());
    QCOMPARE(result->error, QStringLiteral("lp: Error - The printer or class does not exist."));
}

// No lp: printing is not offered, and a call that comes anyway fails, still asynchronously.
void TestPrintService::withoutLpNothingIsOffered() {
    FakeTools tools;
    QVERIFY(!PrintService::available());
    PrintService service;
    QObject context;
    std::optional<PrintResult> result;
    std::optional<PrinterList> printers;
    service.print(QStringLiteral("/tmp/estimate.pdf"), {}, &context,
                  [&](const PrintResult &r) { result = r; });
    service.listPrinters(&context, [&](const PrinterList &list) { printers = list; });
    QVERIFY(!result && !printers);
    QTRY_VERIFY(result && printers);
    QVERIFY(!result->sent);
    QCOMPARE(result->error, QStringLiteral("lp is not installed"));
    QVERIFY(printers->printers.isEmpty());
    QVERIFY(printers->defaultPrinter.isEmpty());
}

void TestPrintService::slowLpIsStopped() {
    FakeTools tools;
    QVERIFY(tools.add(QStringLiteral("lp"), "exec /bin/sleep 30\n"));
    PrintService service;
    service.setDeadline(std::chrono::milliseconds(200));
    QObject context;
    std::optional<PrintResult> result;
    service.print(QStringLiteral("/tmp/estimate.pdf"), {}, &context,
                  [&](const PrintResult &r) { result = r; });
    QTRY_VERIFY_WITH_TIMEOUT(result, 5000);
    QVERIFY(!result->sent);
    QCOMPARE(result->error, QStringLiteral("lp did not answer in time"));
}

// The screen that asked is gone: the answer is dropped and lp is stopped with it.
void TestPrintService::goneContextDropsTheAnswer() {
    FakeTools tools;
    QVERIFY(tools.add(QStringLiteral("lp"), "exec /bin/sleep 30\n"));
    PrintService service;
    service.setDeadline(std::chrono::milliseconds(100));
    auto context = std::make_unique<QObject>();
    bool answered = false;
    service.print(QStringLiteral("/tmp/estimate.pdf"), {}, context.get(),
                  [&](const PrintResult &) { answered = true; });
    QTRY_COMPARE(context->findChildren<QProcess *>().size(), 1); // lp, running
    context.reset();
    QTest::qWait(300);
    QVERIFY(!answered);
}

// lpstat's list of printers and its default one, read in the C locale whatever the user's.
void TestPrintService::listsPrinters_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("printers");
    QTest::addColumn<QString>("defaultPrinter");
    QTest::newRow("with a default")
        << QByteArray("if [ \"$LC_ALL\" = C ]; then echo 'system default destination: Office';\n"
                      "else echo 'destination par defaut : Office'; fi\n"
                      "printf 'Office\\nKitchen_58mm\\n'\n")
        << QStringList{u"Office"_qs, u"Kitchen_58mm"_qs} << QStringLiteral("Office");
    QTest::newRow("no default") << QByteArray("echo 'no system default destination'\n"
                                              "echo 'Office'\n")
                                << QStringList{u"Office"_qs} << QString();
    QTest::newRow("no printer") << QByteArray("echo 'no system default destination'\n"
                                              "echo 'lpstat: No destinations added.' >&2\n"
                                              "exit 1\n")
                                << QStringList{} << QString();
}

void TestPrintService::listsPrinters() {
    QFETCH(QByteArray, script);
    QFETCH(QStringList, printers);
    QFETCH(QString, defaultPrinter);
    FakeTools tools;
    qunsetenv("LC_ALL");
    QVERIFY(tools.add(QStringLiteral("lpstat"), tools.recordArguments() + script));
    PrintService service;
    QObject context;
    std::optional<PrinterList> list;
    service.listPrinters(&context, [&](const PrinterList &found) { list = found; });
    QTRY_VERIFY(list);
    QCOMPARE(list->printers, printers);
    QCOMPARE(list->defaultPrinter, defaultPrinter);
    QCOMPARE(tools.recorded(), (QStringList{u"-d"_qs, u"-e"_qs}));
}

QTEST_GUILESS_MAIN(TestPrintService)
#include "tst_print_service.moc"
