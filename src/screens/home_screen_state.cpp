#include "screens/home_screen_state.h"

#include "services/gold_api.h"
#include "utils/debug_log.h"
#include "utils/number_text.h"
#include "utils/persian_helper.h"

#include <QTimer>

namespace {
const QString profitKey = QStringLiteral("profit");
const QString taxKey = QStringLiteral("tax");
const QString wageKey = QStringLiteral("wage");
} // namespace

HomeScreenState::HomeScreenState(QObject *parent)
    : QObject(parent)
    , m_store(SettingsStore::instance()) {}

// Tear-down is by ownership: the timer and the price client are children, and every
// pending completion has this object as its context, so none arrives after it is gone.
HomeScreenState::~HomeScreenState() = default;

void HomeScreenState::setGoldApi(std::unique_ptr<GoldApi> api) {
    if (m_goldApi)
        m_goldApi->deleteLater();
    api->setParent(this);
    m_goldApi = api.release();
}

void HomeScreenState::setSettingsStore(std::shared_ptr<SettingsStore> store) {
    m_store = std::move(store);
}

void HomeScreenState::start() {
    if (m_started)
        return;
    m_started = true;
    _loadPreferences();
    m_purityText.setText(PersianHelper::toPersian(QStringLiteral("750")));
    if (!m_goldApi)
        setGoldApi(std::make_unique<GoldApi>());
    _fetchAllPrices();
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setInterval(m_refreshInterval);
    connect(m_refreshTimer, &QTimer::timeout, this, &HomeScreenState::_fetchAllPrices);
    m_refreshTimer->start();
}

void HomeScreenState::setRefreshInterval(int milliseconds) {
    if (m_refreshInterval == milliseconds)
        return;
    m_refreshInterval = milliseconds;
    if (m_refreshTimer)
        m_refreshTimer->setInterval(milliseconds);
    emit refreshIntervalChanged();
}

// --- saved percentages -------------------------------------------------------------------

void HomeScreenState::_loadPreferences() {
    const SettingsStore::Read profit = m_store->read(profitKey);
    const SettingsStore::Read tax = m_store->read(taxKey);
    const SettingsStore::Read wage = m_store->read(wageKey);
    if (!profit.ok() || !tax.ok() || !wage.ok())
        return; // an unreadable store changes no field

    const auto apply = [](TextController &field, const SettingsStore::Read &saved,
                          const QString &fallback) {
        if (!saved.value) {
            if (!fallback.isEmpty())
                field.setText(PersianHelper::toPersian(fallback));
            return;
        }
        // An empty or zero value leaves the field to its placeholder.
        if (!saved.value->isEmpty() && *saved.value != QLatin1String("0"))
            field.setText(PersianHelper::toPersian(*saved.value));
    };
    apply(m_profit, profit, QStringLiteral("7"));
    apply(m_tax, tax, QStringLiteral("10"));
    apply(m_wagePercent, wage, QString());
}

void HomeScreenState::_savePreferences() {
    const std::pair<const QString &, const TextController &> fields[] = {
        {profitKey, m_profit}, {taxKey, m_tax}, {wageKey, m_wagePercent}};
    for (const auto &[key, field] : fields) {
        if (!m_store->write(key, ::toEn(field.text())).isEmpty())
            return; // the remaining writes are skipped; the calculation is not affected
    }
}

// --- calculation -------------------------------------------------------------------------

QString HomeScreenState::unitText() const {
    return m_isToman ? QStringLiteral("تومان") : QStringLiteral("ریال");
}

QString HomeScreenState::moneyText(double rial) const {
    return ::moneyText(rial, m_isToman);
}

QString HomeScreenState::priceText(double rial) const {
    return ::priceText(rial, m_isToman);
}

QString HomeScreenState::livePriceText(double rial) const {
    return rial > 0 ? priceText(rial) : QStringLiteral("...");
}

void HomeScreenState::calculate() {
    // The number fields check nothing, so the form always validates.
    const auto parseSafe = [](const TextController &field) {
        return field.text().trimmed().isEmpty() ? 0.0 : PersianHelper::parseSafe(field.text());
    };
    const double weight = parseSafe(m_weight);
    const double wagePercent = m_isWageByAmount ? 0.0 : parseSafe(m_wagePercent);
    const double profit = parseSafe(m_profit);
    const double tax = parseSafe(m_tax);
    double wageAmount = m_isWageByAmount ? parseSafe(m_wageAmount) : 0.0;
    double typedPrice = parseSafe(m_price);
    if (m_isToman) {
        wageAmount *= 10;
        typedPrice *= 10;
    }

    if (typedPrice > 0)
        setBasePrice(typedPrice);
    if (m_basePrice <= 0) {
        _showTopNotification(QStringLiteral("لطفاً قیمت پایه را مشخص کنید"));
        return;
    }

    _savePreferences();
    m_results =
        OrnimoLogic::calculateDetailed(m_basePrice, wageAmount, wagePercent, profit, tax, weight);
    m_hasResults = true;
    emit resultsChanged(); // every calculation redraws the panel, even with the same figures
    setBasisText(
        PersianHelper::toPersian(QStringLiteral("مبنای محاسبه: ") + moneyText(m_basePrice)));
}

void HomeScreenState::switchCurrency(bool toToman) {
    if (toToman == m_isToman)
        return;
    m_isToman = toToman;
    const double factor = toToman ? 0.1 : 10;
    for (TextController *field : {&m_price, &m_wageAmount}) {
        if (const auto converted = ::convertAmountText(field->text(), factor))
            field->setText(*converted);
    }
    clearResults();
    emit isTomanChanged();
}

void HomeScreenState::setWageByAmount(bool byAmount) {
    if (m_isWageByAmount == byAmount)
        return;
    m_isWageByAmount = byAmount;
    emit isWageByAmountChanged();
}

// --- purity ------------------------------------------------------------------------------

void HomeScreenState::_askToUnlock(std::function<void(bool yes)> then) {
    if (m_pendingUnlock)
        return; // the dialog is already asking
    m_pendingUnlock = std::move(then);
    emit unlockPendingChanged();
    emit unlockPurityDialogRequested();
}

void HomeScreenState::answerUnlockPurity(bool yes) {
    if (!m_pendingUnlock)
        return;
    const auto then = std::exchange(m_pendingUnlock, {});
    emit unlockPendingChanged();
    then(yes);
}

void HomeScreenState::_applyPurity(double value) {
    setPurity(value);
    if (m_newGoldPrice > 0) {
        setBasePrice(m_newGoldPrice / 750 * value);
        m_price.setText(priceText(m_basePrice));
    }
}

void HomeScreenState::updatePurity(double value) {
    const auto change = [this, value] {
        m_priceIsUsers = false;
        m_purityText.setText(::purityText(value));
        _applyPurity(value);
    };
    if (!m_isPurityLocked) {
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

void HomeScreenState::customPurityEdited(const QString &text) {
    const auto change = [this, text] {
        if (const auto value = PersianHelper::lenientParse(text)) {
            m_priceIsUsers = false;
            _applyPurity(*value); // the field keeps the text as typed
        }
    };
    if (!m_isPurityLocked) {
        change();
        return;
    }
    _askToUnlock([this, change](bool yes) {
        if (!yes) {
            m_purityText.setText(::purityDecimalText(m_purity));
            return;
        }
        setPurityLocked(false);
        change();
    });
}

// --- live prices -------------------------------------------------------------------------

void HomeScreenState::_applyFetchedPrice(double price) {
    setNewGoldPrice(price);
    setUsedGoldPrice(price * usedGoldFactor);
    setBasePrice(price / 750 * m_purity);
    m_price.setText(priceText(m_basePrice));
}

void HomeScreenState::_fetchAllPrices() {
    m_goldApi->fetchGoldPrice(this, [this](const GoldPriceResult &result) {
        if (!result.price) {
            DebugLog::write(QStringLiteral("Error fetching price: ") + result.error);
            setPriceFetchFailed(true);
            return;
        }
        if (m_priceIsUsers) {
            // The live card follows the market; the user's own price stays where it is.
            setNewGoldPrice(*result.price);
            setUsedGoldPrice(*result.price * usedGoldFactor);
        } else {
            _applyFetchedPrice(*result.price);
        }
        setPriceFetchFailed(false);
    });
}

void HomeScreenState::priceEdited(const QString &text) {
    m_priceIsUsers = !text.trimmed().isEmpty();
}

void HomeScreenState::updateReferencePrice(bool usedGold) {
    m_priceIsUsers = false;
    setPurityLocked(true);
    setSelectedPriceType(usedGold ? PriceBasis::UsedGold : PriceBasis::NewGold);
    if (usedGold)
        setLoadingUsed(true);
    else
        setLoadingNew(true);
    const double purity = usedGold ? 740 : 750;
    setPurity(purity);
    m_purityText.setText(::purityText(purity));
    clearResults();

    m_goldApi->fetchGoldPrice(this, [this](const GoldPriceResult &result) {
        if (result.price) {
            _applyFetchedPrice(*result.price);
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

// --- karat conversion --------------------------------------------------------------------

void HomeScreenState::showKaratConversionDialog() {
    emit karatConversionDialogRequested();
}

bool HomeScreenState::applyKaratConversion(const QString &priceText, const QString &purityText) {
    const double price = PersianHelper::parseSafe(priceText);
    const double purity = PersianHelper::parseSafe(purityText);
    if (!(price > 0) || !(purity > 0))
        return false;
    const double base = (m_isToman ? price * 10 : price) / 750 * purity;
    m_priceIsUsers = true; // a price the user converted is theirs as much as a typed one
    setBasePrice(base);
    setPurity(purity);
    m_purityText.setText(::purityText(purity));
    m_price.setText(this->priceText(base));
    _showTopNotification(QStringLiteral("قیمت با موفقیت بر اساس عیار ") +
                         ::purityDecimalText(purity) + QStringLiteral(" تبدیل شد"));
    return true;
}

void HomeScreenState::_showTopNotification(const QString &message, bool isError) {
    emit notificationRequested(message, isError);
}

// --- property setters --------------------------------------------------------------------

#define TAVLO_SETTER(Name, member, Type, signal)                                                   \
    void HomeScreenState::Name(Type value) {                                                       \
        if (member == value)                                                                       \
            return;                                                                                \
        member = value;                                                                            \
        emit signal();                                                                             \
    }

TAVLO_SETTER(setNewGoldPrice, m_newGoldPrice, double, newGoldPriceChanged)
TAVLO_SETTER(setUsedGoldPrice, m_usedGoldPrice, double, usedGoldPriceChanged)
TAVLO_SETTER(setBasePrice, m_basePrice, double, basePriceChanged)
TAVLO_SETTER(setPurity, m_purity, double, purityChanged)
TAVLO_SETTER(setPurityLocked, m_isPurityLocked, bool, isPurityLockedChanged)
TAVLO_SETTER(setSelectedPriceType, m_selectedPriceType, PriceBasis, selectedPriceTypeChanged)
TAVLO_SETTER(setPriceFetchFailed, m_priceFetchFailed, bool, priceFetchFailedChanged)
TAVLO_SETTER(setLoadingNew, m_isLoadingNew, bool, isLoadingNewChanged)
TAVLO_SETTER(setLoadingUsed, m_isLoadingUsed, bool, isLoadingUsedChanged)
TAVLO_SETTER(setBasisText, m_basisText, const QString &, basisTextChanged)

#undef TAVLO_SETTER

void HomeScreenState::clearResults() {
    if (!m_hasResults)
        return;
    m_hasResults = false;
    emit resultsChanged();
}
