#include "screens/history/history_screen_state.h"

#include "estimate/estimate_document.h"
#include "estimate/estimate_session.h"
#include "estimate/printed_estimate.h"
#include "history/history_store.h"
#include "history/jalali_date.h"
#include "platform/app_info.h"
#include "screens/estimate/estimate_output_state.h"
#include "utils/persian_helper.h"

#include <QFile>
#include <QUrl>
#include <QVariantMap>

namespace {

const QString undoReply = QStringLiteral("undo");

QString numberText(qint64 number) {
    return PersianHelper::toPersian(QString::number(number));
}

QVariantMap rowMap(const PrintedRow &row) {
    return {{QStringLiteral("label"), row.label}, {QStringLiteral("value"), row.value}};
}

// Every text of the page, for the view to place.
QVariantMap pageMap(const PrintedEstimate &page) {
    QVariantList lines;
    for (const PrintedLine &line : page.lines) {
        lines.append(QVariantMap{{QStringLiteral("heading"), line.heading()},
                                 {QStringLiteral("isOldGold"), line.isOldGold},
                                 {QStringLiteral("rows"), PrintedRow::toVariantList(line.rows)},
                                 {QStringLiteral("total"), rowMap(line.total)}});
    }
    return {{QStringLiteral("title"), page.title},
            {QStringLiteral("shopName"), page.shopName},
            {QStringLiteral("shopAddress"), page.shopAddress},
            {QStringLiteral("shopPhone"), page.shopPhone},
            {QStringLiteral("logoUrl"),
             page.logoPath.isEmpty() ? QUrl() : QUrl::fromLocalFile(page.logoPath)},
            {QStringLiteral("details"), PrintedRow::toVariantList(page.details)},
            {QStringLiteral("lines"), lines},
            {QStringLiteral("totals"), PrintedRow::toVariantList(page.totals)},
            {QStringLiteral("due"), rowMap(page.due)},
            {QStringLiteral("customerPays"), page.customerPays},
            {QStringLiteral("amountInWords"), page.amountInWords},
            {QStringLiteral("notice"), page.notice}};
}

// The same lines at another price: every line keeps its inputs, its purity among them, and
// takes the new price; the figures are worked out again.
std::optional<Estimate> repricedAt(const Estimate &kept, const GoldPrice &price) {
    Estimate fresh;
    fresh.setCustomer(kept.customer());
    fresh.setCurrency(kept.currency());
    fresh.setShowsMesghal(kept.showsMesghal());
    for (const EstimateLine &line : kept.lines()) {
        Estimate::Edit edit;
        if (const auto *piece = std::get_if<NewPieceLine>(&line)) {
            NewPieceInputs inputs = piece->inputs;
            inputs.price = price;
            edit = fresh.addNewPiece(inputs);
        } else {
            OldGoldInputs inputs = std::get<OldGoldLine>(line).inputs;
            inputs.price = price;
            edit = fresh.addOldGold(inputs);
        }
        if (edit != Estimate::Edit::Done)
            return std::nullopt;
    }
    return fresh;
}

// "۱۴۰۵-۱۰-۱۳": a day in a file name, without the slashes no file name may hold.
QString fileDay(const QDate &day) {
    return JalaliDate::text(day).replace(u'/', u'-');
}

} // namespace

HistoryScreenState::HistoryScreenState(QObject *parent)
    : QObject(parent)
    , _model(new HistoryListModel(this))
    , _settings(SettingsStore::instance()) {
    for (const auto changed : {&HistoryListModel::countChanged, &HistoryListModel::loadingChanged,
                               &HistoryListModel::loadErrorChanged})
        connect(_model, changed, this, &HistoryScreenState::listStateChanged);
    connect(_model, &HistoryListModel::searchTextChanged, this,
            &HistoryScreenState::searchTextChanged);
    connect(_model, &HistoryListModel::fromDateChanged, this, &HistoryScreenState::rangeChanged);
    connect(_model, &HistoryListModel::toDateChanged, this, &HistoryScreenState::rangeChanged);
    // No estimates at all, or none that match: the filter decides.
    connect(this, &HistoryScreenState::searchTextChanged, this,
            &HistoryScreenState::listStateChanged);
    connect(this, &HistoryScreenState::rangeChanged, this, &HistoryScreenState::listStateChanged);
    connect(_model, &HistoryListModel::failed, this,
            [this](const QString &message) { banner(message, BannerQueue::Kind::Error); });
    // The opened estimate is the one chosen in the list; a list made anew (another search,
    // other dates, a restore) closes it.
    connect(_model, &QAbstractItemModel::modelReset, this, &HistoryScreenState::closeOpened);
    connect(_model, &HistoryListModel::duplicated, this, [this](qint64 number) {
        banner(QStringLiteral("رونوشت با شماره ") + numberText(number) +
                   QStringLiteral(" ساخته شد"),
               BannerQueue::Kind::Success);
        if (const int row = _model->rowOf(number); row >= 0)
            emit rowRequested(row);
    });
}

// A deletion still undoable becomes final: its banner would offer an undo that no screen can
// carry out any more.
HistoryScreenState::~HistoryScreenState() {
    settleUndo();
}

void HistoryScreenState::setStore(HistoryStore *store) {
    _store = store;
    _model->setStore(store);
}

void HistoryScreenState::setSettingsStore(std::shared_ptr<SettingsStore> store) {
    _settings = std::move(store);
}

void HistoryScreenState::setClock(PriceTimeText clock) {
    _clock = std::move(clock);
    _model->setTimeZone(_clock->now().timeZone());
}

const PriceTimeText &HistoryScreenState::clock() const {
    if (!_clock)
        _clock.emplace();
    return *_clock;
}

HistoryStore *HistoryScreenState::store() {
    if (!_store)
        _store = HistoryStore::shared();
    return _store;
}

void HistoryScreenState::setSession(EstimateSession *session) {
    if (_session == session)
        return;
    _session = session;
    emit sessionChanged();
}

void HistoryScreenState::setBanners(BannerQueue *banners) {
    if (_banners == banners)
        return;
    if (_banners)
        disconnect(_banners, nullptr, this, nullptr);
    _banners = banners;
    if (_banners) {
        connect(_banners, &BannerQueue::replied, this, [this](int serial, const QString &reply) {
            if (serial == _undoSerial && reply == undoReply)
                undoRemove();
        });
        connect(_banners, &BannerQueue::gone, this, [this](int serial) {
            if (serial == _undoSerial)
                finishUndo();
        });
    }
    emit bannersChanged();
}

void HistoryScreenState::banner(const QString &text, BannerQueue::Kind kind,
                                const QVariantList &actions) {
    if (_banners)
        _banners->show(text, kind, actions);
}

// --- the list ----------------------------------------------------------------------------

QString HistoryScreenState::searchText() const {
    return _model->searchText();
}

void HistoryScreenState::setSearchText(const QString &text) {
    _model->setSearchText(text);
}

QString HistoryScreenState::fromDate() const {
    return _model->fromDate();
}

void HistoryScreenState::setFromDate(const QString &text) {
    _model->setFromDate(text);
}

QString HistoryScreenState::toDate() const {
    return _model->toDate();
}

void HistoryScreenState::setToDate(const QString &text) {
    _model->setToDate(text);
}

QString HistoryScreenState::dateProblem(const QString &text) {
    if (text.trimmed().isEmpty() || JalaliDate::parse(text))
        return {};
    return QStringLiteral("روزی با این تاریخ نیست؛ مانند ۱۴۰۵/۱۰/۱۳ بنویسید");
}

QVariantList HistoryScreenState::rangeChoices() {
    const auto choice = [](const QString &key, const QString &label) {
        return QVariantMap{{QStringLiteral("key"), key}, {QStringLiteral("label"), label}};
    };
    return {choice(QStringLiteral("today"), QStringLiteral("امروز")),
            choice(QStringLiteral("week"), QStringLiteral("این هفته")),
            choice(QStringLiteral("month"), QStringLiteral("این ماه")),
            choice(QStringLiteral("year"), QStringLiteral("امسال")),
            choice(QStringLiteral("all"), clearRangeText())};
}

namespace {
std::optional<JalaliDate::Days> daysOf(const QString &key, const QDate &today) {
    if (key == u"today")
        return JalaliDate::Days{today, today};
    if (key == u"week")
        return JalaliDate::week(today);
    if (key == u"month")
        return JalaliDate::month(today);
    if (key == u"year")
        return JalaliDate::year(today);
    return std::nullopt;
}
} // namespace

void HistoryScreenState::chooseRange(const QString &key) {
    const auto days = daysOf(key, clock().now().date());
    if (!days && key != u"all")
        return;
    _model->setFromDate(days ? JalaliDate::text(days->first) : QString());
    _model->setToDate(days ? JalaliDate::text(days->last) : QString());
}

QString HistoryScreenState::rangeChoice() const {
    const auto from = JalaliDate::parse(fromDate());
    const auto to = JalaliDate::parse(toDate());
    if (fromDate().trimmed().isEmpty() && toDate().trimmed().isEmpty())
        return QStringLiteral("all");
    if (!from || !to)
        return {};
    const QDate today = clock().now().date();
    for (const QString &key : {QStringLiteral("today"), QStringLiteral("week"),
                               QStringLiteral("month"), QStringLiteral("year")}) {
        const auto days = daysOf(key, today);
        if (days && days->first == *from && days->last == *to)
            return key;
    }
    return {};
}

HistoryScreenState::ListState HistoryScreenState::listState() const {
    if (_model->count() > 0)
        return ListState::Rows;
    if (!_model->loadError().isEmpty())
        return ListState::Unavailable;
    if (_model->loading() || _model->canFetchMore({}))
        return ListState::Loading;
    const HistoryQuery &query = _model->query();
    return query.search.trimmed().isEmpty() && !query.from && !query.to ? ListState::NoEstimates
                                                                        : ListState::NoMatches;
}

QString HistoryScreenState::emptyTitle() const {
    switch (listState()) {
    case ListState::NoEstimates:
        return QStringLiteral("هنوز برآوردی نگه داشته نشده است");
    case ListState::NoMatches:
        return QStringLiteral("برآوردی پیدا نشد");
    case ListState::Unavailable:
        return QStringLiteral("تاریخچه در دسترس نیست");
    case ListState::Loading:
    case ListState::Rows:
        break;
    }
    return {};
}

QString HistoryScreenState::emptyText() const {
    switch (listState()) {
    case ListState::NoEstimates:
        return QStringLiteral("هر برآوردی که در صفحه\u200Cی برآورد ذخیره، کپی یا چاپ شود، "
                              "اینجا می\u200Cماند تا دوباره بازش کنید یا با قیمت روز از نو "
                              "بسازید.");
    case ListState::NoMatches:
        return QStringLiteral("هیچ برآوردی با این جستجو و این بازه\u200Cی تاریخ نمی\u200Cخواند. "
                              "نوشته یا تاریخ\u200Cها را تغییر دهید، یا «همه» را بزنید.");
    case ListState::Unavailable: {
        // Why, as the history said it when it was opened, where it said anything.
        const HistoryStore *history = _store ? _store.data() : HistoryStore::shared();
        if (history->report() && !history->report()->message.isEmpty())
            return history->report()->message;
        return _model->loadError();
    }
    case ListState::Loading:
    case ListState::Rows:
        break;
    }
    return {};
}

// --- one estimate ------------------------------------------------------------------------

void HistoryScreenState::load(qint64 number, std::function<void(const Estimate &)> then) {
    store()->estimate(this, number, [this, then](const HistoryResult<StoredEstimate> &result) {
        if (!result.ok()) {
            banner(result.error, BannerQueue::Kind::Error);
            return;
        }
        EstimateDocument::Read read = EstimateDocument::fromJson(result.value->document);
        if (!read.estimate) {
            banner(QStringLiteral("این برآورد خوانده نشد؛ شاید با نسخه\u200Cای تازه\u200Cتر "
                                  "از تاولو ذخیره شده باشد."),
                   BannerQueue::Kind::Error);
            return;
        }
        // The number and time are the history's: a copy has its own.
        Estimate estimate = std::move(*read.estimate);
        estimate.setNumber(result.value->row.number);
        estimate.setCreatedAt(result.value->row.createdAt);
        then(estimate);
    });
}

std::optional<qint64> HistoryScreenState::openedNumber() const {
    return _opened ? _opened->number() : std::nullopt;
}

QString HistoryScreenState::openedTitle() const {
    if (!_opened || !_opened->number())
        return {};
    return QStringLiteral("برآورد شماره ") + numberText(*_opened->number());
}

void HistoryScreenState::open(int row) {
    const qint64 number = _model->numberAt(row);
    if (number <= 0)
        return;
    const quint64 generation = ++_openGeneration;
    load(number, [this, generation](const Estimate &estimate) {
        if (generation == _openGeneration)
            setOpened(estimate);
    });
}

void HistoryScreenState::closeOpened() {
    ++_openGeneration;
    setOpened(std::nullopt);
}

void HistoryScreenState::setOpened(std::optional<Estimate> estimate) {
    if (!estimate && !_opened)
        return;
    _opened = std::move(estimate);
    _openedPage.clear();
    if (_opened) {
        PrintOptions options;
        options.zone = clock().now().timeZone();
        _openedPage = pageMap(PrintedEstimate::of(*_opened, options));
        if (!_output)
            _output = new EstimateOutputState(this);
        // Kept already, with its number: its outputs print this page and keep nothing again.
        _output->setEstimate(*_opened);
    }
    emit openedChanged();
}

// --- re-pricing --------------------------------------------------------------------------

void HistoryScreenState::reprice(int row) {
    if (const qint64 number = _model->numberAt(row); number > 0)
        startReprice(number);
}

void HistoryScreenState::repriceOpened() {
    if (const auto number = openedNumber())
        startReprice(*number);
}

void HistoryScreenState::startReprice(qint64 number) {
    if (!_session)
        return;
    if (!_session->marketPrice().isValid()) {
        banner(QStringLiteral("قیمت روز هنوز دریافت نشده است؛ تا رسیدن قیمت از سرویس، برآورد "
                              "با قیمت امروز ساخته نمی\u200Cشود."),
               BannerQueue::Kind::Error);
        return;
    }
    load(number, [this, number](const Estimate &kept) {
        if (!_session)
            return;
        const std::optional<Estimate> fresh = repricedAt(kept, _session->marketPrice());
        if (!fresh) {
            banner(QStringLiteral("با قیمت امروز، مبلغ این برآورد از اندازه\u200Cای که برگه "
                                  "می\u200Cپذیرد بیشتر می\u200Cشود؛ برآوردی ساخته نشد."),
                   BannerQueue::Kind::Error);
            return;
        }
        _repriced = fresh;
        _repricedFrom = number;
        if (_session->isEmpty()) {
            applyReprice();
            return;
        }
        emit questionChanged();
        emit repriceQuestionRequested();
    });
}

QString HistoryScreenState::repriceQuestion() const {
    if (!_session || !_repriced)
        return {};
    return QStringLiteral("برآورد جاری ") +
           PersianHelper::toPersian(QString::number(_session->lineCount())) +
           QStringLiteral(" قلم دارد. به جای آن، برآورد شماره ") + numberText(_repricedFrom) +
           QStringLiteral(" با قیمت امروز گذاشته شود؟");
}

void HistoryScreenState::answerReprice(bool replace) {
    if (!_repriced)
        return;
    if (replace)
        applyReprice();
    _repriced.reset();
}

void HistoryScreenState::applyReprice() {
    const Estimate fresh = *std::exchange(_repriced, std::nullopt);
    if (!_session)
        return;
    // The checked estimate's lines, added one by one: each was accepted already.
    _session->clear();
    _session->setCustomer(fresh.customer());
    _session->setCurrency(fresh.currency());
    _session->setShowsMesghal(fresh.showsMesghal());
    for (const EstimateLine &line : fresh.lines())
        _session->insertLine(_session->lineCount(), line);
    banner(QStringLiteral("برآورد شماره ") + numberText(_repricedFrom) +
               QStringLiteral(" با قیمت امروز در برآورد جاری گذاشته شد"),
           BannerQueue::Kind::Success);
    emit screenRequested(AppInfo::estimateScreenIndex);
}

// --- copies and deletions ----------------------------------------------------------------

void HistoryScreenState::duplicate(int row) {
    _model->duplicate(row);
}

void HistoryScreenState::duplicateOpened() {
    if (const auto number = openedNumber())
        _model->duplicate(_model->rowOf(*number));
}

void HistoryScreenState::remove(int row) {
    const qint64 number = _model->numberAt(row);
    if (number <= 0)
        return;
    // One undo at a time: the one before becomes final now.
    settleUndo();
    if (openedNumber() == number)
        closeOpened();
    _model->remove(row);
    if (!_banners) {
        _model->finishRemove();
        return;
    }
    _undoSerial = _banners->show(
        QStringLiteral("برآورد شماره ") + numberText(number) + QStringLiteral(" حذف شد"),
        BannerQueue::Kind::Info, {BannerQueue::reply(QStringLiteral("بازگردانی"), undoReply)});
}

void HistoryScreenState::removeOpened() {
    if (const auto number = openedNumber())
        remove(_model->rowOf(*number));
}

void HistoryScreenState::undoRemove() {
    if (_undoSerial == 0)
        return;
    const int serial = std::exchange(_undoSerial, 0);
    _model->undoRemove();
    if (_banners)
        _banners->close(serial);
}

void HistoryScreenState::finishUndo() {
    _undoSerial = 0;
    _model->finishRemove();
}

void HistoryScreenState::settleUndo() {
    if (_undoSerial == 0)
        return;
    const int serial = std::exchange(_undoSerial, 0);
    _model->finishRemove();
    if (_banners)
        _banners->close(serial);
}

// --- out of the store --------------------------------------------------------------------

void HistoryScreenState::setBusy(bool busy) {
    if (_busy == busy)
        return;
    _busy = busy;
    emit busyChanged();
}

QString HistoryScreenState::csvFileName() const {
    const HistoryQuery &query = _model->query();
    const QTimeZone zone = clock().now().timeZone();
    QString name = QStringLiteral("تاریخچه برآوردها");
    if (query.from || query.to) {
        const QString from =
            query.from ? fileDay(query.from->toTimeZone(zone).date()) : QStringLiteral("آغاز");
        const QString to = query.to ? fileDay(query.to->toTimeZone(zone).date().addDays(-1))
                                    : fileDay(clock().now().date());
        name += u' ' + from + QStringLiteral(" تا ") + to;
    } else {
        name += u' ' + fileDay(clock().now().date());
    }
    return name + QStringLiteral(".csv");
}

QString HistoryScreenState::backupFileName() const {
    return QStringLiteral("پشتیبان تاریخچه تاولو ") + fileDay(clock().now().date()) +
           QStringLiteral(".sqlite");
}

void HistoryScreenState::saveFile(SaveFileState::Options options, GuardedFile::Fill writer,
                                  QString savedText) {
    if (_fileSave)
        _fileSave->deleteLater();
    _fileSave = new SaveFileState(std::move(options), std::move(writer), _settings, this);
    connect(_fileSave, &SaveFileState::saved, this, [this, savedText](const QString &path) {
        banner(savedText, BannerQueue::Kind::Success, SaveFileState::openActions(path));
    });
    // Why is said in the dialog, which stays for another folder or name.
    connect(_fileSave, &SaveFileState::failed, this,
            [this] { banner(QStringLiteral("ذخیره فایل انجام نشد"), BannerQueue::Kind::Error); });
    emit saveDialogRequested(_fileSave);
}

void HistoryScreenState::requestCsv() {
    if (_busy)
        return;
    setBusy(true);
    const HistoryQuery &query = _model->query();
    const QString name = csvFileName();
    store()->csv(
        this, query.from, query.to, clock().now().timeZone(),
        [this, name](const HistoryResult<QByteArray> &result) {
            setBusy(false);
            if (!result.ok()) {
                banner(result.error, BannerQueue::Kind::Error);
                return;
            }
            const QByteArray bytes = *result.value;
            saveFile(
                {csvText(), name, QStringLiteral("csv"), QStringLiteral("historyExportFolder")},
                [bytes](QIODevice &out) { return out.write(bytes) == bytes.size(); },
                QStringLiteral("فایل CSV ذخیره شد"));
        });
}

void HistoryScreenState::requestBackup() {
    if (_busy)
        return;
    // SQLite's backup is written to a private folder first; the save dialog then copies it
    // where the user chooses, under the name they choose, never over a file unasked.
    _backupFolder = std::make_unique<QTemporaryDir>();
    if (!_backupFolder->isValid()) {
        banner(QStringLiteral("پشتیبان ساخته نشد."), BannerQueue::Kind::Error);
        return;
    }
    setBusy(true);
    const QString copy = _backupFolder->filePath(QStringLiteral("history.sqlite"));
    const QString name = backupFileName();
    store()->backup(this, copy, [this, copy, name](const HistoryStatus &result) {
        setBusy(false);
        if (!result.ok()) {
            banner(result.error, BannerQueue::Kind::Error);
            return;
        }
        saveFile(
            {backupText(), name, QStringLiteral("sqlite"), QStringLiteral("historyBackupFolder")},
            [copy](QIODevice &out) {
                QFile in(copy);
                if (!in.open(QIODevice::ReadOnly))
                    return false;
                QByteArray chunk;
                while (!(chunk = in.read(1 << 20)).isEmpty()) {
                    if (out.write(chunk) != chunk.size())
                        return false;
                }
                return in.error() == QFileDevice::NoError;
            },
            QStringLiteral("پشتیبان تاریخچه ذخیره شد"));
    });
}

void HistoryScreenState::requestRestore() {
    if (_busy)
        return;
    if (_fileOpen)
        _fileOpen->deleteLater();
    _fileOpen = new OpenFileState({restoreTitle(),
                                   {QStringLiteral("sqlite"), QStringLiteral("db")},
                                   QStringLiteral("historyBackupFolder")},
                                  _settings, this);
    connect(_fileOpen, &OpenFileState::chosen, this, [this](const QString &path) {
        _restorePath = path;
        emit questionChanged();
        emit restoreQuestionRequested();
    });
    emit openDialogRequested(_fileOpen);
}

QString HistoryScreenState::restoreQuestion() const {
    if (_restorePath.isEmpty())
        return {};
    return QStringLiteral("همه\u200Cی برآوردهای کنونی تاریخچه کنار می\u200Cروند و برآوردهای «") +
           QFileInfo(_restorePath).fileName() +
           QStringLiteral("» جای آن\u200Cها را می\u200Cگیرند. بازگردانی شود؟");
}

void HistoryScreenState::answerRestore(bool replace) {
    const QString path = std::exchange(_restorePath, {});
    if (!replace || path.isEmpty() || _busy)
        return;
    // The deletion on offer is made final first: the restore replaces it anyway.
    settleUndo();
    setBusy(true);
    store()->restore(this, path, [this](const HistoryStatus &result) {
        setBusy(false);
        if (!result.ok()) {
            _refusal = result.error;
            emit refusalChanged();
            emit refusalRequested();
            return;
        }
        closeOpened();
        _model->refresh();
        banner(QStringLiteral("تاریخچه از پشتیبان بازگردانده شد"), BannerQueue::Kind::Success);
    });
}
