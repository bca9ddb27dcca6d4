#include "screens/home/home_screen_state.h"

#include "screens/update_property.h"

#include "estimate/estimate_session.h"
#include "estimate/gold_units.h"
#include "estimate/number_text.h"
#include "estimate/price_estimate_pdf.h"
#include "platform/app_info.h"
#include "platform/debug_log.h"
#include "services/gold_api.h"
#include "utils/persian_helper.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTimer>
#include <QVariantMap>
#include <cmath>
#include <limits>

namespace {
const QString profitKey = QStringLiteral("profit");
const QString taxKey = QStringLiteral("tax");
const QString wageKey = QStringLiteral("wage");
const QString mazanehEntry = QStringLiteral("mazaneh");
const QString gramEntry = QStringLiteral("gram");
} // namespace

HomeScreenState::HomeScreenState(QObject *parent)
    : QObject(parent)
    , _store(SettingsStore::instance())
    , _lastPrice(new LastPriceOffer(this)) {
    connect(this, &HomeScreenState::isTomanChanged, _lastPrice,
            [this] { _lastPrice->setIsToman(_isToman); });
    // Whatever moves an input, the user or a reply, is weighed against the shown results.
    for (const auto changed :
         {&HomeScreenState::weightChanged, &HomeScreenState::priceChanged,
          &HomeScreenState::profitChanged, &HomeScreenState::wagePercentChanged,
          &HomeScreenState::wageAmountChanged, &HomeScreenState::taxChanged,
          &HomeScreenState::purityChanged, &HomeScreenState::isWageByAmountChanged,
          &HomeScreenState::basePriceChanged, &HomeScreenState::resultsChanged})
        connect(this, changed, this, &HomeScreenState::_updateResultsStale);
    // The mazaneh's gram prices follow the field and what it is read at.
    for (const auto changed : {&HomeScreenState::priceChanged, &HomeScreenState::purityChanged,
                               &HomeScreenState::isTomanChanged, &HomeScreenState::isMazanehChanged,
                               &HomeScreenState::basePriceChanged})
        connect(this, changed, this, &HomeScreenState::mazanehGramTextChanged);
    // The live card's mark follows the price's age and the fetches' outcome.
    connect(this, &HomeScreenState::priceTimeChanged, this,
            &HomeScreenState::livePriceTextsChanged);
    connect(this, &HomeScreenState::priceFetchFailedChanged, this,
            &HomeScreenState::livePriceTextsChanged);
}

// Tear-down is by ownership: the timer is a child, the price client a member, and every
// pending completion has this object as its context, so none arrives after it is gone.
HomeScreenState::~HomeScreenState() = default;

void HomeScreenState::setGoldApi(std::unique_ptr<GoldApi> api) {
    _goldApi = std::move(api);
}

void HomeScreenState::setSettingsStore(std::shared_ptr<SettingsStore> store) {
    _store = std::move(store);
}

void HomeScreenState::setClock(PriceTimeText clock) {
    _lastPrice->setClock(clock);
    _clock = std::move(clock);
}

void HomeScreenState::setEstimateSession(EstimateSession *session) {
    _estimateSession = session;
}

EstimateSession *HomeScreenState::_session() {
    if (!_estimateSession) {
        if (QQmlEngine *engine = qmlEngine(this)) {
            const int type = qmlTypeId("Tavlo.Core", 1, 0, "EstimateSession");
            _estimateSession = engine->singletonInstance<EstimateSession *>(type);
        }
    }
    return _estimateSession;
}

const PriceTimeText &HomeScreenState::clock() const {
    if (!_clock)
        _clock.emplace();
    return *_clock;
}

void HomeScreenState::start() {
    if (_started)
        return;
    _started = true;
    _loadPreferences();
    // The field's mode is read apart from the percentages: it has a value of its own.
    if (const SettingsStore::Read entry = _store->read(QLatin1String(priceEntryKey)); entry.value)
        _isMazaneh = *entry.value == mazanehEntry;
    updateProperty(this, _purityText, ::purityText(newGoldPurity),
                   &HomeScreenState::purityTextChanged);
    if (!_goldApi)
        _goldApi = std::make_unique<GoldApi>();
    _fetchAllPrices();
    _refreshTimer = new QTimer(this);
    _refreshTimer->setInterval(_refreshInterval);
    connect(_refreshTimer, &QTimer::timeout, this, &HomeScreenState::_fetchAllPrices);
    _refreshTimer->start();
}

void HomeScreenState::setRefreshInterval(int milliseconds) {
    if (updateProperty(this, _refreshInterval, milliseconds,
                       &HomeScreenState::refreshIntervalChanged) &&
        _refreshTimer)
        _refreshTimer->setInterval(milliseconds);
}

// --- the form ----------------------------------------------------------------------------

void HomeScreenState::setWeight(const QString &text) {
    updateProperty(this, _weight, text, &HomeScreenState::weightChanged);
}

void HomeScreenState::setPrice(const QString &text) {
    // Emptied too: a reply filling the field under the cursor would join the user's digits
    // to its own.
    _priceIsUsers = true;
    updateProperty(this, _price, text, &HomeScreenState::priceChanged);
    // An emptied field hands the base price back to the market, as it stands now.
    if (text.trimmed().isEmpty())
        _setMarketBasePrice();
}

void HomeScreenState::setProfit(const QString &text) {
    updateProperty(this, _profit, text, &HomeScreenState::profitChanged);
}

void HomeScreenState::setWagePercent(const QString &text) {
    updateProperty(this, _wagePercent, text, &HomeScreenState::wagePercentChanged);
}

void HomeScreenState::setWageAmount(const QString &text) {
    updateProperty(this, _wageAmount, text, &HomeScreenState::wageAmountChanged);
}

void HomeScreenState::setTax(const QString &text) {
    updateProperty(this, _tax, text, &HomeScreenState::taxChanged);
}

void HomeScreenState::setPurityText(const QString &text) {
    if (updateProperty(this, _purityText, text, &HomeScreenState::purityTextChanged))
        _customPurityEdited(text);
}

void HomeScreenState::setLineDescription(const QString &text) {
    updateProperty(this, _lineDescription, text, &HomeScreenState::lineDescriptionChanged);
}

void HomeScreenState::setKaratPrice(const QString &text) {
    updateProperty(this, _karatPrice, text, &HomeScreenState::karatPriceChanged);
}

void HomeScreenState::setKaratPurity(const QString &text) {
    updateProperty(this, _karatPurity, text, &HomeScreenState::karatPurityChanged);
}

// The market's price at the purity in force, in the field, where it follows the market.
void HomeScreenState::setPriceFromMarket(double rial) {
    _priceIsUsers = false;
    const QString text =
        _isMazaneh && _newGoldPrice > 0 ? _marketFieldText() : ::priceText(rial, _isToman);
    updateProperty(this, _price, text, &HomeScreenState::priceChanged);
}

// A mazaneh is quoted for 18-karat gold, whatever the piece's purity.
QString HomeScreenState::_marketFieldText() const {
    return ::priceText(_isMazaneh ? GoldUnits::mazanehFromGram18(_newGoldPrice) : _basePrice,
                       _isToman);
}

double HomeScreenState::_typedPrice() const {
    const double typed = _price.trimmed().isEmpty() ? 0.0 : PersianHelper::parseSafe(_price);
    const double rial = typed * (_isToman ? 10 : 1);
    if (!(rial > 0))
        return 0;
    if (!_isMazaneh)
        return rial;
    // As GoldPrice prices it, so a line made from it prices to the same figures.
    return GoldUnits::atPurity(GoldUnits::gram18FromMazaneh(rial), GoldUnits::gram18Purity,
                               _purity);
}

void HomeScreenState::setPriceEntry(bool mazaneh) {
    if (mazaneh == _isMazaneh)
        return;
    _store->write(QLatin1String(priceEntryKey), mazaneh ? mazanehEntry : gramEntry);
    const double toRial = _isToman ? 10 : 1;
    // Unreadable text stays as typed.
    const double typed = PersianHelper::lenientParse(_price).value_or(0.0);
    _isMazaneh = mazaneh;
    if (!_priceIsUsers && _newGoldPrice > 0 && !_price.trimmed().isEmpty()) {
        updateProperty(this, _price, _marketFieldText(), &HomeScreenState::priceChanged);
    } else if (typed > 0) {
        // The same price in the other form, at the purity in force; the field stays the user's.
        const double rial = typed * toRial;
        const double converted = mazaneh ? GoldUnits::mazanehFromGram18(GoldUnits::atPurity(
                                               rial, _purity, GoldUnits::gram18Purity))
                                         : GoldUnits::atPurity(GoldUnits::gram18FromMazaneh(rial),
                                                               GoldUnits::gram18Purity, _purity);
        if (std::isfinite(converted))
            updateProperty(this, _price, ::priceText(converted, _isToman),
                           &HomeScreenState::priceChanged);
    }
    emit isMazanehChanged();
}

QString HomeScreenState::mazanehGramText() const {
    if (!_isMazaneh)
        return {};
    double gram18 = 0;
    double atPurity = 0;
    if (const double typed = _typedPrice(); typed > 0) {
        atPurity = typed;
        gram18 = GoldUnits::atPurity(typed, _purity, GoldUnits::gram18Purity);
    } else if (_newGoldPrice > 0 && _basePrice > 0) {
        gram18 = _newGoldPrice; // an empty field stands for the market's price
        atPurity = _basePrice;
    } else {
        return {};
    }
    QString text = QStringLiteral("هر گرم ۱۸ عیار: ") + ::moneyText(gram18, _isToman);
    if (_purity != GoldUnits::gram18Purity)
        text += QStringLiteral("؛ عیار ") + ::purityText(_purity) + QStringLiteral(": ") +
                ::moneyText(atPurity, _isToman);
    return text;
}

// --- saved percentages -------------------------------------------------------------------

void HomeScreenState::_loadPreferences() {
    const SettingsStore::Read profit = _store->read(profitKey);
    const SettingsStore::Read tax = _store->read(taxKey);
    const SettingsStore::Read wage = _store->read(wageKey);
    if (!profit.ok() || !tax.ok() || !wage.ok())
        return; // an unreadable store changes no field

    const auto apply = [this](QString &field, void (HomeScreenState::*changed)(),
                              const SettingsStore::Read &saved, const QString &fallback) {
        if (!saved.value) {
            if (!fallback.isEmpty())
                updateProperty(this, field, PersianHelper::toPersian(fallback), changed);
            return;
        }
        // An empty or zero value leaves the field to its placeholder.
        if (!saved.value->isEmpty() && *saved.value != QLatin1String("0"))
            updateProperty(this, field, PersianHelper::toPersian(*saved.value), changed);
    };
    apply(_profit, &HomeScreenState::profitChanged, profit, QStringLiteral("7"));
    apply(_tax, &HomeScreenState::taxChanged, tax, QStringLiteral("10"));
    apply(_wagePercent, &HomeScreenState::wagePercentChanged, wage, QString());
}

void HomeScreenState::_savePreferences() {
    const std::pair<const QString &, const QString &> fields[] = {
        {profitKey, _profit}, {taxKey, _tax}, {wageKey, _wagePercent}};
    for (const auto &[key, text] : fields) {
        if (!_store->write(key, ::toEn(text)).isEmpty())
            return; // the remaining writes are skipped; the calculation is not affected
    }
}

// --- shown texts -------------------------------------------------------------------------

QString HomeScreenState::unitText() const {
    return ::unitWord(_isToman);
}

QString HomeScreenState::wageAmountLabel() const {
    return ::wageLabel(true, _isToman);
}

QString HomeScreenState::livePriceText(double rial) const {
    return rial > 0 ? ::priceText(rial, _isToman) : QStringLiteral("...");
}

QString HomeScreenState::resultText(double rial) const {
    return _hasResults ? ::moneyText(rial, _isToman) : QString();
}

HomeScreenState::LiveMark HomeScreenState::liveMark() const {
    if (_priceFetchFailed && !(_newGoldPrice > 0))
        return LiveMark::Failed;
    return _priceTimeLine.stale ? LiveMark::Stale : LiveMark::Clear;
}

QString HomeScreenState::liveMarkText() const {
    switch (liveMark()) {
    case LiveMark::Failed:
        return QStringLiteral("دریافت قیمت انجام نشد");
    case LiveMark::Stale:
        return QStringLiteral("این قیمت بیش از یک ساعت پیش به\u200Cروز شده است");
    case LiveMark::Clear:
        break;
    }
    return {};
}

QString HomeScreenState::spokenPrice(const QString &shown) const {
    const QString mark = liveMarkText();
    return mark.isEmpty() ? shown : shown + QStringLiteral("، ") + mark;
}

QStringList HomeScreenState::resultInputs() const {
    QStringList lines;
    if (_estimate) {
        for (const PriceEstimateLine &line : _estimate->inputLines())
            lines.append(line.text());
    }
    return lines;
}

QVariantList HomeScreenState::purityChoices() {
    const auto chip = [](double purity, const QString &label) {
        return QVariantMap{{QStringLiteral("purity"), purity}, {QStringLiteral("label"), label}};
    };
    return {chip(newGoldPurity, newGoldName()),
            chip(usedGoldPurity, QStringLiteral("کارکرده (۷۴۰)"))};
}

QString HomeScreenState::newGoldName() {
    return QStringLiteral("۱۸ عیار (۷۵۰)");
}

QString HomeScreenState::priceHint() const {
    return _priceFetchFailed
               ? QStringLiteral("خطا در دریافت قیمت. لطفاً قیمت را دستی وارد کنید یا از دکمه تبدیل "
                                "عیار استفاده کنید.")
               : QStringLiteral("شما میتوانید قیمت دلخواه خود را نیز در این بخش وارد کنید");
}

QVariantList HomeScreenState::currencies() {
    return currencyChoices();
}

bool HomeScreenState::isCustomPurity() const {
    return _purity != newGoldPurity && _purity != usedGoldPurity;
}

// --- calculation -------------------------------------------------------------------------

// The number fields check nothing, so the form always validates. A typed price above zero is
// the base price; otherwise the base price stands (the market's, or the last typed one).
HomeScreenState::CalculationInputs HomeScreenState::_calculationInputs() const {
    const auto parseSafe = [](const QString &text) {
        return text.trimmed().isEmpty() ? 0.0 : PersianHelper::parseSafe(text);
    };
    const double toRial = _isToman ? 10 : 1;
    CalculationInputs in;
    const double typedPrice = _typedPrice();
    in.price = typedPrice > 0 ? typedPrice : _basePrice;
    in.weight = parseSafe(_weight);
    in.wagePercent = _isWageByAmount ? 0.0 : parseSafe(_wagePercent);
    in.wageAmount = _isWageByAmount ? parseSafe(_wageAmount) * toRial : 0.0;
    in.profit = parseSafe(_profit);
    in.tax = parseSafe(_tax);
    in.purity = _purity;
    in.isToman = _isToman;
    in.isWageByAmount = _isWageByAmount;
    return in;
}

bool HomeScreenState::_priceIsMarket() const {
    return _typedPrice() > 0 ? !_priceIsUsers : _basePriceIsMarket;
}

void HomeScreenState::calculate() {
    const CalculationInputs in = _calculationInputs();
    if (in.price <= 0) {
        _showTopNotification(QStringLiteral("لطفاً قیمت پایه را مشخص کنید"));
        return;
    }
    const bool priceIsMarket = _priceIsMarket();
    _calculatedWith = in; // before the base price moves, so the results never look stale
    _basePriceIsMarket = priceIsMarket;
    setBasePrice(in.price);

    _savePreferences();
    _results = OrnimoLogic::calculateDetailed(_basePrice, in.wageAmount, in.wagePercent, in.profit,
                                              in.tax, in.weight);
    setBasisText(PersianHelper::toPersian(QStringLiteral("مبنای محاسبه: ") +
                                          ::moneyText(_basePrice, _isToman)));
    // The copy and the PDF show the inputs these results came from, whatever is typed later:
    // the price is the one used, which an emptied field does not show.
    PriceEstimateInputs inputs;
    inputs.price = ::priceText(_basePrice, _isToman);
    inputs.weight = _weight;
    inputs.purity = _purityText;
    inputs.profit = _profit;
    inputs.wage = _isWageByAmount ? _wageAmount : _wagePercent;
    inputs.tax = _tax;
    inputs.isToman = _isToman;
    inputs.isWageByAmount = _isWageByAmount;
    if (priceIsMarket && _priceUpdatedAt)
        inputs.priceTime = clock().datedLine(*_priceUpdatedAt);
    _estimate.emplace(std::move(inputs),
                      PriceEstimateResults::from(_results, _isToman, _basisText));

    // The same calculation as a line of the estimate, priced from the very base price used.
    NewPieceInputs line;
    if (_isMazaneh && _typedPrice() > 0) {
        line.price = GoldPrice::fromMazaneh(PersianHelper::parseSafe(_price) * (_isToman ? 10 : 1));
    } else if (priceIsMarket) {
        line.price = GoldPrice::market(_basePrice, _priceUpdatedAt.value_or(QDateTime()));
        line.price.purity = _purity;
    } else {
        line.price = GoldPrice::typed(_basePrice, _purity);
    }
    line.weight = in.weight;
    line.purity = _purity;
    line.wage = _isWageByAmount ? Wage{Wage::Kind::PerGram, in.wageAmount}
                                : Wage{Wage::Kind::Percent, in.wagePercent};
    line.profitPercent = in.profit;
    line.taxPercent = in.tax;
    _estimateLine = line;
    _hasResults = true;
    emit resultsChanged(); // every calculation redraws the panel, even with the same figures
    emit resultTextsChanged();
}

void HomeScreenState::switchCurrency(bool toToman) {
    if (toToman == _isToman)
        return;
    _isToman = toToman;
    const double factor = toToman ? 0.1 : 10;
    // The converted amounts stay the user's or the market's, as they were.
    if (const auto converted = ::convertAmountText(_price, factor))
        updateProperty(this, _price, *converted, &HomeScreenState::priceChanged);
    if (const auto converted = ::convertAmountText(_wageAmount, factor))
        updateProperty(this, _wageAmount, *converted, &HomeScreenState::wageAmountChanged);
    clearResults();
    emit isTomanChanged();
    emit livePriceTextsChanged();
}

void HomeScreenState::setWageByAmount(bool byAmount) {
    updateProperty(this, _isWageByAmount, byAmount, &HomeScreenState::isWageByAmountChanged);
}

// --- purity ------------------------------------------------------------------------------

void HomeScreenState::_askToUnlock(std::function<void(bool yes)> then) {
    if (_pendingUnlock)
        return; // the dialog is already asking
    _pendingUnlock = std::move(then);
    emit unlockPurityDialogRequested();
}

void HomeScreenState::answerUnlockPurity(bool yes) {
    if (!_pendingUnlock)
        return;
    const auto then = std::exchange(_pendingUnlock, {});
    then(yes);
}

void HomeScreenState::_applyPurity(double value) {
    setPurity(value);
    if (_newGoldPrice > 0) {
        _setMarketBasePrice();
        setPriceFromMarket(_basePrice);
    }
}

void HomeScreenState::updatePurity(double value) {
    const auto change = [this, value] {
        _priceIsUsers = false;
        updateProperty(this, _purityText, ::purityText(value), &HomeScreenState::purityTextChanged);
        _applyPurity(value);
    };
    if (!_isPurityLocked) {
        change();
        return;
    }
    _askToUnlock([this, change](bool yes) {
        if (!yes)
            return;
        setPurityLocked(false);
        setSelectedPriceType(PriceBasis::None);
        change();
    });
}

void HomeScreenState::_customPurityEdited(const QString &text) {
    const auto change = [this, text] {
        if (const auto value = PersianHelper::lenientParse(text)) {
            _priceIsUsers = false;
            _applyPurity(*value); // the field keeps the text as typed
        }
    };
    if (!_isPurityLocked) {
        change();
        return;
    }
    _askToUnlock([this, change](bool yes) {
        if (!yes) {
            updateProperty(this, _purityText, ::purityDecimalText(_purity),
                           &HomeScreenState::purityTextChanged);
            return;
        }
        setPurityLocked(false);
        change();
    });
}

// --- live prices -------------------------------------------------------------------------

void HomeScreenState::_setMarketBasePrice() {
    if (!(_newGoldPrice > 0))
        return;
    _basePriceIsMarket = true;
    setBasePrice(_newGoldPrice / newGoldPurity * _purity);
}

void HomeScreenState::_takeFetchedPrice(double price) {
    setNewGoldPrice(price);
    setUsedGoldPrice(price * usedGoldFactor);
    if (!_priceIsUsers) {
        _setMarketBasePrice();
        setPriceFromMarket(_basePrice);
    } else if (_price.trimmed().isEmpty()) {
        _setMarketBasePrice(); // the field stays empty, standing for this price
    }
}

void HomeScreenState::_fetchAllPrices() {
    _goldApi->fetchGoldPrice(this, [this](const GoldPriceResult &result) {
        if (!result.price) {
            DebugLog::write(QStringLiteral("Error fetching price: ") + result.error);
            setPriceFetchFailed(true);
            // The time stays. The refresh woke the app anyway, so the line catches up with a
            // clock that jumped while the timer's did not (a suspended machine).
            _updatePriceTime();
            return;
        }
        _takeFetchedPrice(*result.price);
        _setPriceUpdatedAt(result.updatedAt);
        _publishMarketPrice(*result.price, result.updatedAt);
        setPriceFetchFailed(false);
    });
}

void HomeScreenState::_publishMarketPrice(double price, const std::optional<QDateTime> &updatedAt) {
    if (EstimateSession *session = _session())
        session->setMarketPrice(GoldPrice::market(price, updatedAt.value_or(QDateTime())));
}

void HomeScreenState::updateReferencePrice(bool usedGold) {
    _priceIsUsers = false;
    setPurityLocked(true);
    setSelectedPriceType(usedGold ? PriceBasis::UsedGold : PriceBasis::NewGold);
    if (usedGold)
        setLoadingUsed(true);
    else
        setLoadingNew(true);
    const double purity = usedGold ? usedGoldPurity : newGoldPurity;
    setPurity(purity);
    updateProperty(this, _purityText, ::purityText(purity), &HomeScreenState::purityTextChanged);
    clearResults();

    _goldApi->fetchGoldPrice(this, [this](const GoldPriceResult &result) {
        if (result.price) {
            // The user may have typed or cleared the price while the reply was on its way:
            // then it is theirs, and only the live card follows the reply.
            const bool fills = !_priceIsUsers;
            _takeFetchedPrice(*result.price);
            _setPriceUpdatedAt(result.updatedAt);
            _publishMarketPrice(*result.price, result.updatedAt);
            if (fills)
                _showTopNotification(QStringLiteral("قیمت و عیار طلا به صورت خودکار تنظیم شد"));
            setPriceFetchFailed(false);
        } else {
            _showTopNotification(QStringLiteral("خطا در دریافت قیمت"), true);
            setPriceFetchFailed(true);
        }
        // Whichever fetch ends first frees both buttons, so neither can stay locked.
        setLoadingNew(false);
        setLoadingUsed(false);
    });
}

// A successful fetch replaces the time, with none when its reply gave none; a failed one keeps
// the time of the price still shown.
void HomeScreenState::_setPriceUpdatedAt(const std::optional<QDateTime> &updatedAt) {
    _lastPrice->received(_newGoldPrice, updatedAt);
    _priceUpdatedAt = updatedAt;
    if (!_priceTimeTimer && _priceUpdatedAt) {
        _priceTimeTimer = new QTimer(this);
        _priceTimeTimer->setObjectName(QStringLiteral("priceTimeTimer"));
        _priceTimeTimer->setSingleShot(true);
        // Woken at the minute the line changes, not up to 5 % before or after it.
        _priceTimeTimer->setTimerType(Qt::PreciseTimer);
        connect(_priceTimeTimer, &QTimer::timeout, this, &HomeScreenState::_updatePriceTime);
    }
    _updatePriceTime();
}

// Redraws the line and sleeps until it next changes (it turns stale, or the day changes): at
// most one wake-up a minute, and none once nothing can change.
void HomeScreenState::_updatePriceTime() {
    const PriceTimeText::Line line =
        _priceUpdatedAt ? clock().line(*_priceUpdatedAt) : PriceTimeText::Line{};
    if (line != _priceTimeLine) {
        _priceTimeLine = line;
        emit priceTimeChanged();
    }
    if (!_priceTimeTimer)
        return;
    const qint64 wait = _priceUpdatedAt ? clock().msecsToNextChange(*_priceUpdatedAt) : -1;
    if (wait < 0)
        _priceTimeTimer->stop();
    else
        _priceTimeTimer->start(int(std::min<qint64>(wait, std::numeric_limits<int>::max())));
}

// --- the estimate ------------------------------------------------------------------------

void HomeScreenState::_updateResultsStale() {
    updateProperty(this, _resultsStale, _hasResults && _calculationInputs() != _calculatedWith,
                   &HomeScreenState::resultsStaleChanged);
}

// Results that no longer match the inputs on screen are never handed to a customer.
bool HomeScreenState::_refuseStale() {
    if (!_resultsStale)
        return false;
    _showTopNotification(QStringLiteral("نتیجه با ورودی\u200Cهای فعلی نمی\u200Cخواند. ابتدا "
                                        "«محاسبه نهایی» را بزنید."),
                         true);
    return true;
}

void HomeScreenState::copyEstimate() {
    if (!_estimate || _refuseStale())
        return;
    // No clipboard without a GUI application (as in a test that runs without one).
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QGuiApplication::clipboard()->setText(_estimate->clipboardText());
    _showTopNotification(QStringLiteral("کپی شد"));
}

void HomeScreenState::requestEstimatePdf() {
    if (!_estimate || _refuseStale())
        return;
    if (_estimateSave)
        _estimateSave->deleteLater();
    // The estimate as it is now, and the clock that dates its page when it is written.
    const PriceEstimate estimate = *_estimate;
    const PriceTimeText pageClock = clock();
    _estimateSave = new SaveFileState(
        {pdfText(), PriceEstimatePdf::defaultFileName(clock().now()), QStringLiteral("pdf"),
         QStringLiteral("estimateFolder")},
        [estimate, pageClock](QIODevice &out) {
            return PriceEstimatePdf::write(out, estimate, pageClock.now());
        },
        _store, this);
    connect(_estimateSave, &SaveFileState::saved, this, [this](const QString &path) {
        _showTopNotification(QStringLiteral("فایل PDF ذخیره شد"), false,
                             SaveFileState::openActions(path));
    });
    // Why is said in the dialog, which stays for another folder or name.
    connect(_estimateSave, &SaveFileState::failed, this,
            [this] { _showTopNotification(QStringLiteral("ذخیره فایل انجام نشد"), true); });
    emit estimatePdfDialogRequested(_estimateSave);
}

QString HomeScreenState::_refusalToAdd() {
    if (!_hasResults || !_estimateLine)
        return QStringLiteral(
            "هنوز نتیجه‌ای نیست. ابتدا «محاسبه نهایی» را "
            "بزنید.");
    if (_resultsStale)
        return QStringLiteral(
            "نتیجه با ورودی\u200Cهای فعلی نمی\u200Cخواند. ابتدا «محاسبه نهایی» را "
            "بزنید.");
    if (!(_estimateLine->weight > 0))
        return QStringLiteral(
            "وزن طلا صفر است؛ "
            "قطعه‌ای بی‌وزن به برآورد افزوده نمی‌شود.");
    if (!(_estimateLine->purity > 0 && _estimateLine->purity <= 1000))
        return QStringLiteral("عیار باید بیشتر از صفر و تا ۱۰۰۰ باشد تا به برآورد افزوده شود.");
    EstimateSession *session = _session();
    if (!session)
        return QStringLiteral("برآورد در دسترس نیست.");
    // Tried on a copy: the estimate takes the line whole or not at all.
    Estimate trial = session->estimate();
    switch (trial.addNewPiece(*_estimateLine)) {
    case Estimate::Edit::Done:
        return {};
    case Estimate::Edit::OverLimit:
        return QStringLiteral("با این ردیف جمع برآورد از بیشترین مبلغی که برآورد "
                              "می‌پذیرد "
                              "می‌گذرد.");
    case Estimate::Edit::InvalidLine:
    case Estimate::Edit::NoSuchLine:
        break;
    }
    return QStringLiteral("مبلغ این محاسبه بیش از آن است که برآورد بپذیرد.");
}

void HomeScreenState::requestAddToEstimate() {
    if (const QString refusal = _refusalToAdd(); !refusal.isEmpty()) {
        _showTopNotification(refusal, true);
        return;
    }
    updateProperty(this, _lineDescription, {}, &HomeScreenState::lineDescriptionChanged);
    emit addToEstimateDialogRequested();
}

bool HomeScreenState::addToEstimate() {
    if (const QString refusal = _refusalToAdd(); !refusal.isEmpty()) {
        _showTopNotification(refusal, true);
        return false;
    }
    NewPieceInputs line = *_estimateLine;
    line.description = _lineDescription.simplified();
    EstimateSession *session = _session();
    // A new estimate is shown in the currency its first piece was calculated in.
    if (session->isEmpty())
        session->setCurrency(_isToman ? Currency::Toman : Currency::Rial);
    if (session->addNewPiece(line) != Estimate::Edit::Done) {
        _showTopNotification(QStringLiteral("برآورد این ردیف را نپذیرفت."), true);
        return false;
    }
    const QString count = PersianHelper::toPersian(QString::number(session->lineCount()));
    const QString what = line.description.isEmpty()
                             ? QStringLiteral("به برآورد افزوده شد")
                             : QStringLiteral("«") + PersianHelper::toPersian(line.description) +
                                   QStringLiteral("» به برآورد افزوده شد");
    _showBanner(
        what + QStringLiteral("؛ برآورد اکنون ") + count + QStringLiteral(" ردیف دارد."),
        BannerQueue::Kind::Success,
        {BannerQueue::screenAction(QStringLiteral("نمایش برآورد"), AppInfo::estimateScreenIndex)});
    return true;
}

// --- karat conversion --------------------------------------------------------------------

void HomeScreenState::showKaratConversionDialog() {
    updateProperty(this, _karatPrice, {}, &HomeScreenState::karatPriceChanged);
    updateProperty(this, _karatPurity, {}, &HomeScreenState::karatPurityChanged);
    emit karatConversionDialogRequested();
}

bool HomeScreenState::applyKaratConversion() {
    const double price = PersianHelper::parseSafe(_karatPrice);
    const double purity = PersianHelper::parseSafe(_karatPurity);
    if (!(price > 0) || !(purity > 0))
        return false;
    const double base = (_isToman ? price * 10 : price) / newGoldPurity * purity;
    _basePriceIsMarket = false;
    setBasePrice(base);
    setPurity(purity);
    updateProperty(this, _purityText, ::purityText(purity), &HomeScreenState::purityTextChanged);
    // In mazaneh mode the field shows the mazaneh of the 18-karat price given.
    const double shown =
        _isMazaneh ? GoldUnits::mazanehFromGram18(_isToman ? price * 10 : price) : base;
    updateProperty(this, _price, ::priceText(shown, _isToman), &HomeScreenState::priceChanged);
    _priceIsUsers = true; // a price the user converted is theirs as much as a typed one
    _showTopNotification(QStringLiteral("قیمت با موفقیت بر اساس عیار ") +
                         ::purityDecimalText(purity) + QStringLiteral(" تبدیل شد"));
    return true;
}

void HomeScreenState::_showTopNotification(const QString &message, bool isError,
                                           const QVariantList &actions) {
    _showBanner(message, isError ? BannerQueue::Kind::Error : BannerQueue::Kind::Info, actions);
}

void HomeScreenState::_showBanner(const QString &message, BannerQueue::Kind kind,
                                  const QVariantList &actions) {
    emit bannerRequested(message, kind, actions);
}

// --- property setters --------------------------------------------------------------------

void HomeScreenState::setBasePrice(double price) {
    updateProperty(this, _basePrice, price, &HomeScreenState::basePriceChanged);
}

void HomeScreenState::setPurityLocked(bool locked) {
    updateProperty(this, _isPurityLocked, locked, &HomeScreenState::isPurityLockedChanged);
}

void HomeScreenState::setSelectedPriceType(PriceBasis basis) {
    updateProperty(this, _selectedPriceType, basis, &HomeScreenState::selectedPriceTypeChanged);
}

void HomeScreenState::setPriceFetchFailed(bool failed) {
    if (failed)
        _lastPrice->fetchFailed();
    updateProperty(this, _priceFetchFailed, failed, &HomeScreenState::priceFetchFailedChanged);
}

// Put in the field as the live price would be: a mazaneh while the field takes one.
void HomeScreenState::useLastPrice() {
    if (const auto &last = _lastPrice->offered())
        setPrice(::priceText(_isMazaneh ? GoldUnits::mazanehFromGram18(last->rial)
                                        : GoldUnits::atPurity(last->rial, newGoldPurity, _purity),
                             _isToman));
}

void HomeScreenState::setLoadingNew(bool loading) {
    updateProperty(this, _isLoadingNew, loading, &HomeScreenState::isLoadingNewChanged);
}

void HomeScreenState::setLoadingUsed(bool loading) {
    updateProperty(this, _isLoadingUsed, loading, &HomeScreenState::isLoadingUsedChanged);
}

void HomeScreenState::setBasisText(const QString &text) {
    updateProperty(this, _basisText, text, &HomeScreenState::basisTextChanged);
}

void HomeScreenState::setPurity(double purity) {
    updateProperty(this, _purity, purity, &HomeScreenState::purityChanged);
}

void HomeScreenState::setNewGoldPrice(double price) {
    if (updateProperty(this, _newGoldPrice, price, &HomeScreenState::newGoldPriceChanged))
        emit livePriceTextsChanged();
}

void HomeScreenState::setUsedGoldPrice(double price) {
    if (updateProperty(this, _usedGoldPrice, price, &HomeScreenState::usedGoldPriceChanged))
        emit livePriceTextsChanged();
}

void HomeScreenState::clearResults() {
    if (!_hasResults)
        return;
    _hasResults = false;
    _estimate.reset();
    _estimateLine.reset();
    emit resultsChanged();
    emit resultTextsChanged();
}
