#include "screens/estimate/estimate_output_state.h"

#include "estimate/estimate_document.h"
#include "estimate/estimate_pages.h"
#include "estimate/estimate_print_job.h"
#include "estimate/printed_estimate.h"
#include "estimate/shop_profile.h"
#include "history/history_store.h"
#include "screens/update_property.h"
#include "utils/persian_helper.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>

namespace {
const QStringList receiptWidthNames{QStringLiteral("80"), QStringLiteral("58")};
const QStringList printLayoutNames{QStringLiteral("a5"), QStringLiteral("receipt80"),
                                   QStringLiteral("receipt58")};

QVariantList labelled(std::initializer_list<QString> labels) {
    QVariantList list;
    for (const QString &label : labels)
        list.append(QVariantMap{{QStringLiteral("label"), label}});
    return list;
}

// What the history's list shows and searches of an estimate, in whole Rial.
EstimateSummary summaryOf(const Estimate &estimate) {
    QStringList descriptions;
    for (const EstimateLine &line : estimate.lines()) {
        const QString description =
            std::visit([](const auto &l) { return l.inputs.description; }, line).simplified();
        if (!description.isEmpty())
            descriptions.append(description);
    }
    const EstimateTotals rial = estimate.totals(Currency::Rial);
    return {estimate.customer().name.simplified(), estimate.customer().phone.simplified(),
            descriptions.join(QLatin1Char(' ')), rial.newPieces, rial.due()};
}

QString numberText(qint64 number) {
    return PersianHelper::toPersian(QString::number(number));
}
} // namespace

EstimateOutputState::EstimateOutputState(QObject *parent)
    : QObject(parent)
    , _store(SettingsStore::instance())
    , _printService(new PrintService(this)) {
    _receiptWidth = readChoice(receiptWidthKey, receiptWidthNames, 0);
    _printLayout = readChoice(printLayoutKey, printLayoutNames, 0);
}

// The save dialog's state and the print tools are children; every answer awaited has this
// object as its context, so none arrives once it is gone.
EstimateOutputState::~EstimateOutputState() = default;

void EstimateOutputState::setEstimate(const Estimate &estimate) {
    if (_estimate == estimate)
        return;
    _estimate = estimate;
    emit outputChanged();
}

void EstimateOutputState::setHistoryStore(HistoryStore *store) {
    _history = store;
    _historyGiven = true;
}

void EstimateOutputState::setSettingsStore(std::shared_ptr<SettingsStore> store) {
    _store = std::move(store);
    _receiptWidth = readChoice(receiptWidthKey, receiptWidthNames, 0);
    _printLayout = readChoice(printLayoutKey, printLayoutNames, 0);
    emit receiptWidthChanged();
    emit printLayoutChanged();
}

void EstimateOutputState::setClock(PriceTimeText clock) {
    _clock = std::move(clock);
}

const PriceTimeText &EstimateOutputState::clock() const {
    if (!_clock)
        _clock.emplace();
    return *_clock;
}

HistoryStore *EstimateOutputState::history() {
    // The app's history is opened at the first estimate kept, never before.
    if (!_historyGiven)
        return HistoryStore::shared();
    return _history;
}

bool EstimateOutputState::printAvailable() const {
    if (!_printAvailable)
        _printAvailable = PrintService::available();
    return *_printAvailable;
}

QString EstimateOutputState::keepText() const {
    if (isKept())
        return QStringLiteral("ذخیره\u200Cشده، شماره ") + numberText(*_estimate.number());
    return QStringLiteral("ذخیره در تاریخچه");
}

// --- choices -----------------------------------------------------------------------------

int EstimateOutputState::readChoice(const char *key, const QStringList &names, int fallback) const {
    const SettingsStore::Read read = _store->read(QLatin1String(key));
    const int index = read.ok() && read.value ? int(names.indexOf(*read.value)) : -1;
    return index >= 0 ? index : fallback;
}

void EstimateOutputState::writeChoice(const char *key, const QStringList &names, int choice) {
    // A store that fails forgets the choice, nothing more.
    _store->write(QLatin1String(key), names.value(choice));
}

QVariantList EstimateOutputState::receiptWidths() {
    return labelled({QStringLiteral("۸۰ میلی\u200Cمتر"), QStringLiteral("۵۸ میلی\u200Cمتر")});
}

void EstimateOutputState::setReceiptWidth(int choice) {
    if (choice < 0 || choice >= int(receiptWidthNames.size()))
        return;
    if (updateProperty(this, _receiptWidth, choice, &EstimateOutputState::receiptWidthChanged))
        writeChoice(receiptWidthKey, receiptWidthNames, choice);
}

PageFormat EstimateOutputState::receiptFormat(int choice) {
    return choice == 1 ? PageFormat::Receipt58 : PageFormat::Receipt80;
}

QVariantList EstimateOutputState::printLayouts() {
    return labelled({QStringLiteral("برگه A5"), QStringLiteral("رسید ۸۰ میلی\u200Cمتری"),
                     QStringLiteral("رسید ۵۸ میلی\u200Cمتری")});
}

void EstimateOutputState::setPrintLayout(int choice) {
    if (choice < 0 || choice >= int(printLayoutNames.size()))
        return;
    if (updateProperty(this, _printLayout, choice, &EstimateOutputState::printLayoutChanged))
        writeChoice(printLayoutKey, printLayoutNames, choice);
}

PageFormat EstimateOutputState::printFormat(int choice) {
    switch (choice) {
    case 1:
        return PageFormat::Receipt80;
    case 2:
        return PageFormat::Receipt58;
    default:
        return PageFormat::A5;
    }
}

QStringList EstimateOutputState::printers() const {
    QStringList names;
    for (const QString &name : _printerList.printers)
        names.append(name == _printerList.defaultPrinter ? name + QStringLiteral(" (پیش\u200Cفرض)")
                                                         : name);
    // Without a list lp still has the system's default.
    if (names.isEmpty())
        names.append(QStringLiteral("چاپگر پیش\u200Cفرض سیستم"));
    return names;
}

void EstimateOutputState::setPrinter(int choice) {
    if (choice >= 0 && choice < int(printers().size()))
        updateProperty(this, _printer, choice, &EstimateOutputState::printersChanged);
}

// --- keeping -----------------------------------------------------------------------------

void EstimateOutputState::setBusy(bool busy) {
    updateProperty(this, _busy, busy, &EstimateOutputState::outputChanged);
}

void EstimateOutputState::setPrinting(bool printing) {
    updateProperty(this, _printing, printing, &EstimateOutputState::outputChanged);
}

void EstimateOutputState::banner(const QString &text, BannerQueue::Kind kind,
                                 const QVariantList &actions) {
    emit bannerRequested(text, kind, actions);
}

QString EstimateOutputState::keptText(const Estimate &page) const {
    return QStringLiteral("برآورد شماره ") + numberText(page.number().value_or(0)) +
           QStringLiteral(" در تاریخچه ذخیره شد");
}

QString EstimateOutputState::notKeptText() {
    return QStringLiteral("برآورد در تاریخچه ذخیره نشد و شماره ندارد");
}

void EstimateOutputState::keepThen(Then then) {
    if (!canOutput())
        return;
    if (isKept()) {
        then(_estimate, Keeping::Already);
        return;
    }
    // The page as it is handed out: dated now, with the shop as it is now.
    const Estimate sent = _estimate;
    Estimate page = _estimate;
    page.setCreatedAt(clock().now().toUTC());
    page.setShop(ShopProfile::load(*_store).details);

    HistoryStore *store = history();
    if (!store || (store->report() && !store->report()->canWrite())) {
        then(page, Keeping::NotKept);
        return;
    }
    setBusy(true);
    EstimateToSave toSave{EstimateDocument::toJson(page), summaryOf(page), page.createdAt()};
    store->save(this, std::move(toSave),
                [this, sent, page, then](const HistoryResult<SavedEstimate> &saved) {
                    setBusy(false);
                    if (!saved.ok()) {
                        then(page, Keeping::NotKept);
                        return;
                    }
                    Estimate kept = page;
                    kept.setNumber(saved.value->number);
                    // What this state hands out next is the kept estimate, unless it was
                    // given another meanwhile.
                    if (_estimate == sent)
                        setEstimate(kept);
                    emit this->kept(kept);
                    then(kept, Keeping::Just);
                });
}

void EstimateOutputState::keep() {
    if (isKept() && canOutput()) {
        banner(QStringLiteral("برآورد شماره ") + numberText(*_estimate.number()) +
                   QStringLiteral(" پیش\u200Cتر در تاریخچه ذخیره شده است"),
               BannerQueue::Kind::Info);
        return;
    }
    keepThen([this](const Estimate &page, Keeping keeping) {
        if (keeping == Keeping::NotKept)
            banner(QStringLiteral("برآورد در تاریخچه ذخیره نشد؛ تاریخچه در دسترس نیست"),
                   BannerQueue::Kind::Error);
        else
            banner(keptText(page), BannerQueue::Kind::Success);
    });
}

// --- outputs -----------------------------------------------------------------------------

PrintedEstimate EstimateOutputState::printedNow(const Estimate &page, bool withPrintTime) const {
    PrintOptions options;
    const QDateTime now = clock().now();
    options.zone = now.timeZone();
    if (withPrintTime)
        options.printedAt = now;
    return PrintedEstimate::of(page, options);
}

void EstimateOutputState::copy() {
    keepThen([this](const Estimate &page, Keeping keeping) {
        // No clipboard without a GUI application (as in a test that runs without one).
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::clipboard()->setText(printedNow(page, false).plainText());
        switch (keeping) {
        case Keeping::Already:
            banner(QStringLiteral("کپی شد"), BannerQueue::Kind::Info);
            break;
        case Keeping::Just:
            banner(QStringLiteral("برآورد شماره ") + numberText(*page.number()) +
                       QStringLiteral(" در تاریخچه ذخیره و کپی شد"),
                   BannerQueue::Kind::Success);
            break;
        case Keeping::NotKept:
            banner(QStringLiteral("کپی شد، اما ") + notKeptText(), BannerQueue::Kind::Error);
            break;
        }
    });
}

void EstimateOutputState::savePdf() {
    requestFile(PageFormat::A5, pdfText());
}

void EstimateOutputState::saveReceipt() {
    requestFile(receiptFormat(_receiptWidth), receiptText());
}

void EstimateOutputState::requestFile(PageFormat format, const QString &title) {
    keepThen([this, format, title](const Estimate &page, Keeping keeping) {
        if (keeping == Keeping::Just)
            banner(keptText(page), BannerQueue::Kind::Success);
        else if (keeping == Keeping::NotKept)
            banner(notKeptText() + QStringLiteral("؛ فایل بدون شماره ساخته می\u200Cشود"),
                   BannerQueue::Kind::Error);
        const QDateTime now = clock().now();
        const PrintedEstimate printed = printedNow(page, true);
        if (_fileSave)
            _fileSave->deleteLater();
        _fileSave = new SaveFileState(
            {title, EstimatePages::fileName(printed, now, format), QStringLiteral("pdf"),
             QLatin1String(folderKey)},
            [printed, format](QIODevice &out) {
                return EstimatePages::write(out, printed, format);
            },
            _store, this);
        connect(_fileSave, &SaveFileState::saved, this, [this](const QString &path) {
            banner(QStringLiteral("فایل PDF ذخیره شد"), BannerQueue::Kind::Info,
                   SaveFileState::openActions(path));
        });
        // Why is said in the dialog, which stays for another folder or name.
        connect(_fileSave, &SaveFileState::failed, this, [this] {
            banner(QStringLiteral("ذخیره فایل انجام نشد"), BannerQueue::Kind::Error);
        });
        emit saveDialogRequested(_fileSave);
    });
}

void EstimateOutputState::requestPrint() {
    if (!printAvailable() || !canOutput())
        return;
    updateProperty(this, _printersLoading, true, &EstimateOutputState::printersChanged);
    _printService->listPrinters(this, [this](const PrinterList &list) {
        PrinterList ordered = list;
        // The default printer first, so it is the one chosen unless the user picks another.
        if (const qsizetype at = ordered.printers.indexOf(list.defaultPrinter); at > 0)
            ordered.printers.move(at, 0);
        _printerList = ordered;
        _printer = 0;
        _printersLoading = false;
        emit printersChanged();
    });
    emit printDialogRequested();
}

void EstimateOutputState::print() {
    if (!printAvailable() || _printing)
        return;
    const PageFormat format = printFormat(_printLayout);
    // Empty: the system's default, when CUPS listed none.
    const QString printer = _printerList.printers.value(_printer);
    keepThen([this, format, printer](const Estimate &page, Keeping keeping) {
        setPrinting(true);
        EstimatePrintJob::print(
            printedNow(page, true), format, printer, this,
            [this, page, keeping](const PrintResult &result) {
                setPrinting(false);
                if (!result.sent) {
                    banner(QStringLiteral("چاپ انجام نشد؛ چاپگر را بررسی کنید") +
                               (keeping == Keeping::Just
                                    ? QStringLiteral(" (") + keptText(page) + QLatin1Char(')')
                                    : QString()),
                           BannerQueue::Kind::Error);
                    return;
                }
                switch (keeping) {
                case Keeping::Already:
                    banner(QStringLiteral("به چاپگر فرستاده شد"), BannerQueue::Kind::Info);
                    break;
                case Keeping::Just:
                    banner(QStringLiteral("برآورد شماره ") + numberText(*page.number()) +
                               QStringLiteral(" در تاریخچه ذخیره و به چاپگر فرستاده شد"),
                           BannerQueue::Kind::Success);
                    break;
                case Keeping::NotKept:
                    banner(QStringLiteral("به چاپگر فرستاده شد، اما ") + notKeptText(),
                           BannerQueue::Kind::Error);
                    break;
                }
            });
    });
}
