#include "screens/estimate/estimate_screen_state.h"

#include "estimate/estimate_session.h"
#include "estimate/number_text.h"
#include "estimate/shop_profile.h"
#include "screens/update_property.h"
#include "utils/persian_helper.h"

#include <QTimer>
#include <QVariantMap>

EstimateScreenState::EstimateScreenState(QObject *parent)
    : QObject(parent)
    , _store(SettingsStore::instance())
    , _lines(new EstimateLinesModel(this))
    , _output(new EstimateOutputState(this)) {
    _output->setSettingsStore(_store);
    // What the history kept is the session's estimate from now on, numbered.
    connect(_output, &EstimateOutputState::kept, this, [this](const Estimate &kept) {
        if (_session)
            _session->setKept(kept);
    });
}

// The timer and the form are children, the session is the app's; nothing is left pending.
EstimateScreenState::~EstimateScreenState() = default;

void EstimateScreenState::setSettingsStore(std::shared_ptr<SettingsStore> store) {
    _store = store;
    _output->setSettingsStore(std::move(store));
}

void EstimateScreenState::setClock(PriceTimeText clock) {
    _clock = clock;
    _output->setClock(std::move(clock));
}

const PriceTimeText &EstimateScreenState::clock() const {
    if (!_clock)
        _clock.emplace();
    return *_clock;
}

void EstimateScreenState::setSession(EstimateSession *session) {
    if (_session == session)
        return;
    if (_session)
        disconnect(_session, nullptr, this, nullptr);
    _session = session;
    if (_session)
        connect(_session, &EstimateSession::changed, this, &EstimateScreenState::refresh);
    emit sessionChanged();
    if (_started)
        refresh();
}

void EstimateScreenState::start() {
    if (_started)
        return;
    _started = true;
    if (_session) {
        const SettingsStore::Read mesghal = _store->read(QLatin1String(mesghalKey));
        if (mesghal.ok() && mesghal.value)
            _session->setShowsMesghal(*mesghal.value == QLatin1String("1"));
    }
    refresh();
}

void EstimateScreenState::refresh() {
    const Estimate estimate = _session ? _session->estimate() : Estimate{};
    PrintOptions options;
    options.zone = clock().now().timeZone();
    _printed = PrintedEstimate::of(estimate, options);
    _lines->update(estimate, _printed);
    _output->setEstimate(estimate);
    emit estimateChanged();
}

bool EstimateScreenState::isEmpty() const {
    return !_session || _session->isEmpty();
}

// --- the head ----------------------------------------------------------------------------

bool EstimateScreenState::isKept() const {
    return _session && _session->isKept();
}

QString EstimateScreenState::statusText() const {
    if (isEmpty())
        return {};
    if (!isKept())
        return QStringLiteral("هنوز در تاریخچه ذخیره نشده است");
    // The number and the date, as the page prints them.
    QStringList parts;
    for (const PrintedRow &row : _printed.details)
        if (row.label == QStringLiteral("شماره برآورد") || row.label == QStringLiteral("تاریخ"))
            parts.append(row.text());
    return parts.join(QStringLiteral(" · "));
}

QString EstimateScreenState::changedNote() const {
    if (!_session || !_session->changedFrom())
        return {};
    return QStringLiteral(
               "این برآورد پس از ذخیره تغییر کرده و برآورد تازه\u200Cای است؛ برآورد شماره ") +
           PersianHelper::toPersian(QString::number(*_session->changedFrom())) +
           QStringLiteral(" در تاریخچه همان\u200Cگونه که بود می\u200Cماند.");
}

// --- the customer and the units ----------------------------------------------------------

QString EstimateScreenState::customerName() const {
    return _session ? _session->estimate().customer().name : QString();
}

QString EstimateScreenState::customerPhone() const {
    return _session ? _session->estimate().customer().phone : QString();
}

void EstimateScreenState::setCustomerName(const QString &name) {
    if (_session)
        _session->setCustomer({name, customerPhone()});
}

void EstimateScreenState::setCustomerPhone(const QString &phone) {
    if (_session)
        _session->setCustomer({customerName(), phone});
}

QVariantList EstimateScreenState::currencies() {
    return currencyChoices();
}

bool EstimateScreenState::isToman() const {
    return _session && _session->estimate().currency() == Currency::Toman;
}

QString EstimateScreenState::unitText() const {
    return Money::unitWord(isToman() ? Currency::Toman : Currency::Rial);
}

void EstimateScreenState::switchCurrency(bool toToman) {
    if (_session)
        _session->setCurrency(toToman ? Currency::Toman : Currency::Rial);
}

bool EstimateScreenState::showMesghal() const {
    return _session && _session->estimate().showsMesghal();
}

void EstimateScreenState::setShowMesghal(bool show) {
    if (!_session)
        return;
    _session->setShowsMesghal(show);
    // Remembered for the next estimates; a store that fails changes nothing on screen.
    _store->write(QLatin1String(mesghalKey), show ? QStringLiteral("1") : QStringLiteral("0"));
}

QVariantList EstimateScreenState::totals() const {
    return PrintedRow::toVariantList(_printed.totals);
}

// --- lines -------------------------------------------------------------------------------

void EstimateScreenState::removeLine(int index) {
    if (!_session || index < 0 || index >= _session->lineCount())
        return;
    Removed removed{index, _session->estimate().lines()[index], _printed.lines[index].title};
    if (!_session->removeLine(index))
        return;
    _removed = std::move(removed);
    if (!_undoTimer) {
        _undoTimer = new QTimer(this);
        _undoTimer->setObjectName(QStringLiteral("undoTimer"));
        _undoTimer->setSingleShot(true);
        connect(_undoTimer, &QTimer::timeout, this, &EstimateScreenState::dismissUndo);
    }
    _undoTimer->start(_undoInterval);
    emit undoChanged();
}

QString EstimateScreenState::undoMessage() const {
    if (!_removed)
        return {};
    return QStringLiteral("ردیف «") + _removed->title + QStringLiteral("» حذف شد");
}

void EstimateScreenState::undoRemove() {
    if (!_removed || !_session)
        return;
    const Removed removed = *_removed;
    _removed.reset();
    if (_undoTimer)
        _undoTimer->stop();
    // Back where it was, or at the end when the estimate is shorter by now.
    _session->insertLine(std::min<qsizetype>(removed.index, _session->lineCount()), removed.line);
    emit undoChanged();
}

void EstimateScreenState::dismissUndo() {
    if (!_removed)
        return;
    _removed.reset();
    if (_undoTimer)
        _undoTimer->stop();
    emit undoChanged();
}

void EstimateScreenState::setUndoInterval(int milliseconds) {
    updateProperty(this, _undoInterval, milliseconds, &EstimateScreenState::undoIntervalChanged);
}

int EstimateScreenState::moveLine(int index, int step) {
    if (!_session || (step != -1 && step != 1))
        return -1;
    const int to = index + step;
    if (index < 0 || to < 0 || to >= _session->lineCount())
        return -1;
    return _session->moveLine(index, to) ? to : -1;
}

void EstimateScreenState::setForm(EstimateLineForm *form) {
    if (_form)
        _form->deleteLater();
    _form = form;
    emit lineFormRequested(form);
}

void EstimateScreenState::editLine(int index) {
    if (!_session || index < 0 || index >= _session->lineCount())
        return;
    setForm(new EstimateLineForm(_session, index, clock().now().timeZone(), this));
}

void EstimateScreenState::addOldGold() {
    if (!_session)
        return;
    auto *form =
        new EstimateLineForm(_session, ShopProfile::load(*_store), clock().now().timeZone(), this);
    connect(form, &EstimateLineForm::submitted, this, [this] {
        if (_session)
            emit lineAdded(_session->lineCount() - 1);
    });
    setForm(form);
}

// --- a new estimate ----------------------------------------------------------------------

void EstimateScreenState::requestNewEstimate() {
    if (!_session)
        return;
    if (!_session->isEmpty() && !_session->isKept()) {
        emit newEstimateQuestionRequested();
        return;
    }
    answerNewEstimate(true);
}

void EstimateScreenState::answerNewEstimate(bool yes) {
    if (!yes || !_session)
        return;
    dismissUndo();
    _session->clear();
}
