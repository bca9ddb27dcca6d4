// The ways an estimate leaves the screen, each kept in the history first: the history's number
// and time on what is handed out, the shop copied in, the document stored what was printed;
// handed out all the same, unnumbered, when the history cannot be written.
#include "estimate/estimate_document.h"
#include "estimate/estimate_pages.h"
#include "estimate/shop_profile.h"
#include "estimate_fixtures.h"
#include "fake_tools.h"
#include "history/history_store.h"
#include "memory_settings_store.h"
#include "pdf_reading.h"
#include "screens/estimate/estimate_output_state.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QTimeZone tehran("Asia/Tehran");
using Action = void (EstimateOutputState::*)();

ShopProfile shop() {
    ShopProfile profile;
    profile.details = {u"طلای نمونه"_qs, u"تهران، بازار بزرگ"_qs, u"021-5555 1234"_qs, {}};
    return profile;
}

// The worked case sold against old gold, for a named customer, as the screen hands it over:
// no number, no time, no shop.
Estimate counterSale() {
    Estimate estimate =
        estimateOf(Currency::Rial, workedPiece(u"انگشتر"_qs), oldGoldOf(10, 10'000'000));
    estimate.setCustomer({u"مریم احمدی"_qs, u"0912 123 4567"_qs});
    return estimate;
}

// An output state on a history file, a settings store with the shop in it and a clock, all the
// test's; every banner and every step it takes is logged in order.
struct Output {
    QTemporaryDir dir;
    QString file;
    std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>();
    std::unique_ptr<HistoryStore> history;
    std::unique_ptr<EstimateOutputState> state;
    QStringList log;
    QList<std::pair<QString, BannerQueue::Kind>> banners;

    explicit Output(bool writable = true) {
        // A history whose folder is a regular file cannot be opened, let alone written.
        if (!writable) {
            QFile blocker(dir.filePath(u"blocked"_qs));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        file = dir.filePath(writable ? u"history.sqlite"_qs : u"blocked/history.sqlite"_qs);
        QVERIFY(shop().save(*store).isEmpty());
        history = std::make_unique<HistoryStore>(file);
        makeState();
    }
    ~Output() { state.reset(); }

    void makeState() {
        state = std::make_unique<EstimateOutputState>();
        state->setSettingsStore(store);
        state->setHistoryStore(history.get());
        state->setClock(PriceTimeText([] { return utc(11, 2); }, tehran));
        state->setPrintAvailable(false);
        QObject *s = state.get();
        QObject::connect(state.get(), &EstimateOutputState::kept, s, [this](const Estimate &e) {
            log.append(u"kept "_qs + QString::number(e.number().value_or(-1)));
        });
        QObject::connect(state.get(), &EstimateOutputState::bannerRequested, s,
                         [this](const QString &text, BannerQueue::Kind kind) {
                             banners.append({text, kind});
                             log.append(u"banner"_qs);
                         });
        QObject::connect(state.get(), &EstimateOutputState::saveDialogRequested, s,
                         [this] { log.append(u"save dialog"_qs); });
        QObject::connect(state.get(), &EstimateOutputState::printDialogRequested, s,
                         [this] { log.append(u"print dialog"_qs); });
    }

    // Runs an action and waits until it has done what it does: a banner, a dialog.
    void run(Action action) {
        const qsizetype before = log.size();
        (state.get()->*action)();
        QTRY_VERIFY(log.size() > before && !state->busy());
    }

    // The history as another reader finds it on disk.
    QList<HistoryRow> rows() const {
        HistoryDatabase database(file);
        database.open();
        const auto page = database.page({});
        return page.ok() ? *page.value : QList<HistoryRow>{};
    }
    QByteArray document(qint64 number) const {
        HistoryDatabase database(file);
        database.open();
        const auto stored = database.estimate(number);
        return stored.ok() ? stored.value->document : QByteArray();
    }
};

QString clipboardText() {
    return QGuiApplication::clipboard()->text();
}
} // namespace

class TestEstimateOutputState : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void keptBeforeItIsHandedOut_data();
    void keptBeforeItIsHandedOut();
    void pdfIsNumbered_data();
    void pdfIsNumbered();
    void numberKeptWhileUnchanged();
    void notKept_data();
    void notKept();
    void oneSaveAtATime();
    void nothingToHandOut();
    void choicesRemembered();
    void printsOnTheChosenPrinter();
    void noPrintWithoutLp();
};

void TestEstimateOutputState::keptBeforeItIsHandedOut_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("banner");

    QTest::newRow("kept") << &EstimateOutputState::keep << QStringList{u"kept 1"_qs, u"banner"_qs}
                          << u"برآورد شماره ۱ در تاریخچه ذخیره شد"_qs;
    QTest::newRow("copy") << &EstimateOutputState::copy << QStringList{u"kept 1"_qs, u"banner"_qs}
                          << u"برآورد شماره ۱ در تاریخچه ذخیره و کپی شد"_qs;
    QTest::newRow("A5 PDF") << &EstimateOutputState::savePdf
                            << QStringList{u"kept 1"_qs, u"banner"_qs, u"save dialog"_qs}
                            << u"برآورد شماره ۱ در تاریخچه ذخیره شد"_qs;
    QTest::newRow("receipt") << &EstimateOutputState::saveReceipt
                             << QStringList{u"kept 1"_qs, u"banner"_qs, u"save dialog"_qs}
                             << u"برآورد شماره ۱ در تاریخچه ذخیره شد"_qs;
}

// The history's answer comes first; what is handed out carries its number, its time and the
// shop, and the document stored is that estimate, byte for byte.
void TestEstimateOutputState::keptBeforeItIsHandedOut() {
    QFETCH(Action, action);
    QGuiApplication::clipboard()->clear();
    Output out;
    out.state->setEstimate(counterSale());
    QVERIFY(out.state->canOutput() && !out.state->isKept());
    (out.state.get()->*action)();
    // Nothing goes out while the history has not answered.
    QVERIFY(out.state->busy() && !out.state->canOutput());
    QVERIFY(out.log.isEmpty());
    QCOMPARE(clipboardText(), QString());
    QTRY_VERIFY(!out.state->busy());
    QTEST(out.log, "log");
    QTEST(out.banners.at(0).first, "banner");
    QCOMPARE(out.banners.at(0).second, BannerQueue::Kind::Success);

    Estimate expected = counterSale();
    expected.setShop(shop().details);
    expected.setCreatedAt(utc(11, 2));
    expected.setNumber(1);
    QCOMPARE(out.state->estimate(), expected);
    QVERIFY(out.state->isKept());
    Estimate unnumbered = expected;
    unnumbered.setNumber(std::nullopt);
    QCOMPARE(out.document(1), EstimateDocument::toJson(unnumbered));
    const QList<HistoryRow> rows = out.rows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].createdAt, utc(11, 2));
    QCOMPARE(rows[0].summary, (EstimateSummary{u"مریم احمدی"_qs, u"0912 123 4567"_qs, u"انگشتر"_qs,
                                               131'240'000, 32'573'333}));
    if (QTest::currentDataTag() == QByteArray("copy")) {
        const QStringList copied = clipboardText().remove(QChar(0x200F)).split(u'\n');
        QVERIFY(copied.contains(u"شماره برآورد: ۱"_qs));
        QVERIFY(copied.contains(u"طلای نمونه"_qs));
        QVERIFY(copied.contains(u"تاریخ: ۱۴۰۴/۰۹/۲۴ ساعت ۱۴:۳۲"_qs));
    }
}

void TestEstimateOutputState::pdfIsNumbered_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("receiptWidth");
    QTest::addColumn<PageFormat>("format");
    QTest::addColumn<QString>("title");
    QTest::newRow("A5") << &EstimateOutputState::savePdf << 0 << PageFormat::A5 << u"ذخیره PDF"_qs;
    QTest::newRow("80 mm") << &EstimateOutputState::saveReceipt << 0 << PageFormat::Receipt80
                           << u"رسید PDF"_qs;
    QTest::newRow("58 mm") << &EstimateOutputState::saveReceipt << 1 << PageFormat::Receipt58
                           << u"رسید PDF"_qs;
}

// The page saved is the kept estimate's, with its number and the time it was printed.
void TestEstimateOutputState::pdfIsNumbered() {
    QFETCH(Action, action);
    QFETCH(int, receiptWidth);
    QFETCH(PageFormat, format);
    if (!PdfReading::available())
        QSKIP("pdftotext is not installed");
    Output out;
    out.state->setReceiptWidth(receiptWidth);
    out.state->setEstimate(counterSale());
    out.run(action);
    SaveFileState *save = out.state->fileSave();
    QVERIFY(save);
    QTEST(save->title(), "title");
    PrintOptions options;
    options.zone = tehran;
    options.printedAt = utc(11, 2);
    const PrintedEstimate printed = PrintedEstimate::of(out.state->estimate(), options);
    QCOMPARE(save->name(), EstimatePages::fileName(printed, utc(11, 2), format));
    QVERIFY(save->name().startsWith(u"برآورد ۱ ۱۴۰۴-۰۹-۲۴"_qs));
    const QString folder = out.dir.filePath(u"estimates"_qs);
    QVERIFY(QDir().mkdir(folder));
    save->openFolder(folder);
    save->save();
    QTRY_VERIFY(out.banners.size() == 2);
    QCOMPARE(out.banners.at(1).first, u"فایل PDF ذخیره شد"_qs);
    const auto text = PdfReading::text(QDir(folder).filePath(save->name()));
    QVERIFY(text);
    const QStringList tokens = PdfReading::tokens(*text);
    // A receipt may set its details' labels apart from their values.
    QVERIFY(PdfReading::hasRun(tokens, format == PageFormat::A5 ? u"شماره برآورد ۱"_qs
                                                                : u"شماره برآورد"_qs));
    QVERIFY(PdfReading::hasRun(tokens, u"طلای نمونه"_qs));
    QVERIFY(PdfReading::hasRun(tokens, u"زمان چاپ"_qs));
}

// Kept once: handed out again under the same number. Changed: a new estimate, a new number.
void TestEstimateOutputState::numberKeptWhileUnchanged() {
    Output out;
    out.state->setEstimate(counterSale());
    out.run(&EstimateOutputState::copy);
    out.run(&EstimateOutputState::savePdf);
    out.run(&EstimateOutputState::copy);
    QCOMPARE(out.log, (QStringList{u"kept 1"_qs, u"banner"_qs, u"save dialog"_qs, u"banner"_qs}));
    QCOMPARE(out.banners.size(), 2);
    QCOMPARE(out.banners.at(1).first, u"کپی شد"_qs);
    QCOMPARE(out.rows().size(), 1);
    QCOMPARE(out.log.count(u"kept 1"_qs), 1);
    out.run(&EstimateOutputState::keep);
    QCOMPARE(out.banners.last().first, u"برآورد شماره ۱ پیش\u200Cتر در تاریخچه ذخیره شده است"_qs);
    QVERIFY(!out.state->keepText().isEmpty());
    QCOMPARE(out.state->keepText(), u"ذخیره\u200Cشده، شماره ۱"_qs);
    const QByteArray first = out.document(1);

    Estimate changed = counterSale();
    changed.setCustomer({u"مریم احمدی"_qs, u"0912 000 0000"_qs});
    out.state->setEstimate(changed);
    QVERIFY(!out.state->isKept());
    out.run(&EstimateOutputState::copy);
    QCOMPARE(out.state->estimate().number(), std::optional<qint64>(2));
    QCOMPARE(out.rows().size(), 2);
    QCOMPARE(out.document(1), first); // the one kept before is as it was
}

void TestEstimateOutputState::notKept_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("banner");
    QTest::newRow("copy") << &EstimateOutputState::copy
                          << u"کپی شد، اما برآورد در تاریخچه ذخیره نشد و شماره ندارد"_qs;
    QTest::newRow("PDF")
        << &EstimateOutputState::savePdf
        << u"برآورد در تاریخچه ذخیره نشد و شماره ندارد؛ فایل بدون شماره ساخته می\u200Cشود"_qs;
    QTest::newRow("keep") << &EstimateOutputState::keep
                          << u"برآورد در تاریخچه ذخیره نشد؛ تاریخچه در دسترس نیست"_qs;
}

// The history cannot be written: the output goes ahead, unnumbered, and the banner says plainly
// that the estimate was not kept; again after the history has said it cannot be opened.
void TestEstimateOutputState::notKept() {
    QFETCH(Action, action);
    QFETCH(QString, banner);
    QGuiApplication::clipboard()->clear();
    Output out(false);
    out.state->setEstimate(counterSale());
    for (int round = 0; round < 2; ++round) {
        out.run(action);
        QCOMPARE(out.banners.at(0).first, banner);
        QCOMPARE(out.banners.at(0).second, BannerQueue::Kind::Error);
        QVERIFY(!out.state->isKept());
        QVERIFY(!out.log.contains(u"kept 1"_qs));
        QCOMPARE(out.log.contains(u"save dialog"_qs), action == &EstimateOutputState::savePdf);
        if (action == &EstimateOutputState::copy) {
            const QString copied = clipboardText();
            QVERIFY(copied.contains(u"طلای نمونه"_qs));
            QVERIFY(!copied.contains(u"شماره برآورد"_qs));
        }
        QVERIFY(out.history->report());
        QVERIFY(!out.history->report()->canWrite());
        out.banners.clear();
        out.log.clear();
    }
    QCOMPARE(out.state->estimate(), counterSale());
}

// While the history has not answered, nothing else goes out, so nothing is kept twice.
void TestEstimateOutputState::oneSaveAtATime() {
    Output out;
    out.state->setEstimate(counterSale());
    QSignalSpy changed(out.state.get(), &EstimateOutputState::outputChanged);
    out.state->copy();
    out.state->copy();
    out.state->savePdf();
    out.state->keep();
    QTRY_VERIFY(!out.state->busy());
    QCOMPARE(out.log, (QStringList{u"kept 1"_qs, u"banner"_qs}));
    QCOMPARE(out.rows().size(), 1);
    QVERIFY(out.state->canOutput());
    QVERIFY(changed.size() >= 2); // busy, then kept and free
}

void TestEstimateOutputState::nothingToHandOut() {
    Output out;
    QVERIFY(!out.state->canOutput());
    for (Action action : {&EstimateOutputState::keep, &EstimateOutputState::copy,
                          &EstimateOutputState::savePdf, &EstimateOutputState::saveReceipt,
                          &EstimateOutputState::requestPrint, &EstimateOutputState::print})
        (out.state.get()->*action)();
    QTest::qWait(50);
    QVERIFY(out.log.isEmpty());
    QVERIFY(!out.state->busy());
    QVERIFY(!QFile::exists(out.file));
}

void TestEstimateOutputState::choicesRemembered() {
    Output out;
    QCOMPARE(out.state->receiptWidth(), 0);
    QCOMPARE(out.state->printLayout(), 0);
    out.state->setReceiptWidth(1);
    out.state->setPrintLayout(2);
    out.state->setPrintLayout(3); // no such layout
    QCOMPARE(out.store->values.value(u"receipt_width"_qs), u"58"_qs);
    QCOMPARE(out.store->values.value(u"print_layout"_qs), u"receipt58"_qs);
    out.makeState();
    QCOMPARE(out.state->receiptWidth(), 1);
    QCOMPARE(out.state->printLayout(), 2);
    QCOMPARE(EstimateOutputState::receiptFormat(out.state->receiptWidth()), PageFormat::Receipt58);
    QCOMPARE(EstimateOutputState::printFormat(out.state->printLayout()), PageFormat::Receipt58);
    // A value the store holds that is none of ours reads as the first choice.
    out.store->values.insert(u"receipt_width"_qs, u"112"_qs);
    out.makeState();
    QCOMPARE(out.state->receiptWidth(), 0);
}

// The printers CUPS lists, the default one first; the estimate kept before lp is run, and
// printed on the printer and in the layout chosen.
void TestEstimateOutputState::printsOnTheChosenPrinter() {
    FakeTools tools;
    QVERIFY(tools.add(
        u"lpstat"_qs,
        "echo 'system default destination: Office'\necho 'Counter_80mm'\necho 'Office'\n"));
    QTemporaryDir sent;
    const QByteArray copy = QFile::encodeName(sent.filePath(u"sent.pdf"_qs));
    QVERIFY(tools.add(u"lp"_qs, tools.recordArguments() +
                                    "for last; do :; done\n/bin/cp -- \"$last\" '" + copy +
                                    "'\necho 'request id is Counter_80mm-3 (1 file(s))'\n"));
    Output out;
    out.state->setPrintAvailable(true);
    out.state->setEstimate(counterSale());
    out.state->requestPrint();
    QCOMPARE(out.log, QStringList{u"print dialog"_qs});
    QTRY_VERIFY(!out.state->printersLoading());
    QCOMPARE(out.state->printers(), (QStringList{u"Office (پیش\u200Cفرض)"_qs, u"Counter_80mm"_qs}));
    QCOMPARE(out.state->printer(), 0);
    out.state->setPrinter(1);
    out.state->setPrintLayout(1);
    out.state->print();
    QTRY_VERIFY(!out.banners.isEmpty());
    QCOMPARE(out.log, (QStringList{u"print dialog"_qs, u"kept 1"_qs, u"banner"_qs}));
    QCOMPARE(out.banners.at(0).first, u"برآورد شماره ۱ در تاریخچه ذخیره و به چاپگر فرستاده شد"_qs);
    const QStringList arguments = tools.recorded();
    QCOMPARE(arguments.mid(0, 3), (QStringList{u"-d"_qs, u"Counter_80mm"_qs, u"--"_qs}));
    if (PdfReading::available()) {
        const auto text = PdfReading::text(QFile::decodeName(copy));
        QVERIFY(text);
        QVERIFY(PdfReading::hasRun(PdfReading::tokens(*text), u"شماره برآورد ۱"_qs));
        QCOMPARE(PdfReading::info(QFile::decodeName(copy)).width, 80 / 25.4 * 72);
    }
    // Printed again: the same number, nothing kept twice.
    out.state->print();
    QTRY_VERIFY(out.banners.size() == 2);
    QCOMPARE(out.banners.at(1).first, u"به چاپگر فرستاده شد"_qs);
    QCOMPARE(out.rows().size(), 1);
}

void TestEstimateOutputState::noPrintWithoutLp() {
    FakeTools tools; // a PATH without lp
    Output out;
    out.state = std::make_unique<EstimateOutputState>();
    QVERIFY(!out.state->printAvailable());
    out.state->setEstimate(counterSale());
    QSignalSpy asked(out.state.get(), &EstimateOutputState::printDialogRequested);
    out.state->requestPrint();
    QCOMPARE(asked.size(), 0);
}

QTEST_MAIN(TestEstimateOutputState)
#include "tst_estimate_output_state.moc"
