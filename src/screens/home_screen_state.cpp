#include "screens/home_screen_state.h"

#include "services/gold_api.h"
#include "utils/debug_log.h"
#include "utils/number_text.h"
#include "utils/persian_helper.h"
#include "utils/price_estimate_pdf.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTimer>
#include <QVariantMap>
#include <limits>

namespace {
const QString profitKey = QStringLiteral("profit");
const QString taxKey = QStringLiteral("tax");
const QString wageKey = QStringLiteral("wage");
} // namespace

HomeScreenState::HomeScreenState(QObject *parent)
    : QObject(parent)
    , m_store(SettingsStore::instance()) {}

// Tear-down is by ownership: the timer is a child, the price client a member, and every
// pending completion has this object as its context, so none arrives after it is gone.
HomeScreenState::~HomeScreenState() = default;

void HomeScreenState::setGoldApi(std::unique_ptr<GoldApi> api) {
    m_goldApi = std::move(api);
}

void HomeScreenState::setSettingsStore(std::shared_ptr<SettingsStore> store) {
    m_store = std::move(store);
}

void HomeScreenState::setClock(PriceTimeText clock) {
    m_clock = std::move(clock);
}

const PriceTimeText &HomeScreenState::clock() const {
    if (!m_clock)
        m_clock.emplace();
    return *m_clock;
}

void HomeScreenState::start() {
    if (m_started)
        return;
    m_started = true;
    _loadPreferences();
    assign(m_purityText, ::purityText(newGoldPurity), &HomeScreenState::purityTextChanged);
    if (!m_goldApi)
        m_goldApi = std::make_unique<GoldApi>();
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

// --- the form ----------------------------------------------------------------------------

void HomeScreenState::assign(QString &field, const QString &text, Notify changed) {
    if (field == text)
        return;
    field = text;
    emit(this->*changed)();
}

void HomeScreenState::setWeight(const QString &text) {
    assign(m_weight, text, &HomeScreenState::weightChanged);
}

void HomeScreenState::setPrice(const QString &text) {
    m_priceIsUsers = !text.trimmed().isEmpty();
    assign(m_price, text, &HomeScreenState::priceChanged);
    // An emptied field hands the base price back to the market, as it stands now.
    if (!m_priceIsUsers && m_newGoldPrice > 0)
        setBasePrice(m_newGoldPrice / newGoldPurity * m_purity);
}

void HomeScreenState::setProfit(const QString &text) {
    assign(m_profit, text, &HomeScreenState::profitChanged);
}

void HomeScreenState::setWagePercent(const QString &text) {
    assign(m_wagePercent, text, &HomeScreenState::wagePercentChanged);
}

void HomeScreenState::setWageAmount(const QString &text) {
    assign(m_wageAmount, text, &HomeScreenState::wageAmountChanged);
}

void HomeScreenState::setTax(const QString &text) {
    assign(m_tax, text, &HomeScreenState::taxChanged);
}

void HomeScreenState::setPurityText(const QString &text) {
    if (text == m_purityText)
        return;
    assign(m_purityText, text, &HomeScreenState::purityTextChanged);
    _customPurityEdited(text);
}

void HomeScreenState::setKaratPrice(const QString &text) {
    assign(m_karatPrice, text, &HomeScreenState::karatPriceChanged);
}

void HomeScreenState::setKaratPurity(const QString &text) {
    assign(m_karatPurity, text, &HomeScreenState::karatPurityChanged);
}

// The market's price at the purity in force, in the field, where it follows the market.
void HomeScreenState::setPriceFromMarket(double rial) {
    m_priceIsUsers = false;
    assign(m_price, ::priceText(rial, m_isToman), &HomeScreenState::priceChanged);
}

// --- saved percentages -------------------------------------------------------------------

void HomeScreenState::_loadPreferences() {
    const SettingsStore::Read profit = m_store->read(profitKey);
    const SettingsStore::Read tax = m_store->read(taxKey);
    const SettingsStore::Read wage = m_store->read(wageKey);
    if (!profit.ok() || !tax.ok() || !wage.ok())
        return; // an unreadable store changes no field

    const auto apply = [this](QString &field, Notify changed, const SettingsStore::Read &saved,
                              const QString &fallback) {
        if (!saved.value) {
            if (!fallback.isEmpty())
                assign(field, PersianHelper::toPersian(fallback), changed);
            return;
        }
        // An empty or zero value leaves the field to its placeholder.
        if (!saved.value->isEmpty() && *saved.value != QLatin1String("0"))
            assign(field, PersianHelper::toPersian(*saved.value), changed);
    };
    apply(m_profit, &HomeScreenState::profitChanged, profit, QStringLiteral("7"));
    apply(m_tax, &HomeScreenState::taxChanged, tax, QStringLiteral("10"));
    apply(m_wagePercent, &HomeScreenState::wagePercentChanged, wage, QString());
}

void HomeScreenState::_savePreferences() {
    const std::pair<const QString &, const QString &> fields[] = {
        {profitKey, m_profit}, {taxKey, m_tax}, {wageKey, m_wagePercent}};
    for (const auto &[key, text] : fields) {
        if (!m_store->write(key, ::toEn(text)).isEmpty())
            return; // the remaining writes are skipped; the calculation is not affected
    }
}

// --- shown texts -------------------------------------------------------------------------

QString HomeScreenState::unitText() const {
    return ::unitWord(m_isToman);
}

QString HomeScreenState::wageAmountLabel() const {
    return ::wageLabel(true, m_isToman);
}

QString HomeScreenState::livePriceText(double rial) const {
    return rial > 0 ? ::priceText(rial, m_isToman) : QStringLiteral("...");
}

QString HomeScreenState::resultText(double rial) const {
    return m_hasResults ? ::moneyText(rial, m_isToman) : QString();
}

QVariantList HomeScreenState::purityChoices() {
    const auto chip = [](double purity, const QString &label) {
        return QVariantMap{{QStringLiteral("purity"), purity}, {QStringLiteral("label"), label}};
    };
    return {chip(newGoldPurity, QStringLiteral("۱۸ عیار (۷۵۰)")),
            chip(usedGoldPurity, QStringLiteral("کارکرده (۷۴۰)"))};
}

QVariantList HomeScreenState::currencies() {
    const auto unit = [](bool toman) {
        return QVariantMap{
            {QStringLiteral("toman"), toman},
            {QStringLiteral("key"), toman ? QStringLiteral("toman") : QStringLiteral("rial")},
            {QStringLiteral("label"), ::unitWord(toman)}};
    };
    return {unit(false), unit(true)};
}

bool HomeScreenState::isCustomPurity() const {
    return m_purity != newGoldPurity && m_purity != usedGoldPurity;
}

// --- calculation -------------------------------------------------------------------------

void HomeScreenState::calculate() {
    // The number fields check nothing, so the form always validates.
    const auto parseSafe = [](const QString &text) {
        return text.trimmed().isEmpty() ? 0.0 : PersianHelper::parseSafe(text);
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
    setBasisText(PersianHelper::toPersian(QStringLiteral("مبنای محاسبه: ") +
                                          ::moneyText(m_basePrice, m_isToman)));
    // The copy and the PDF show the inputs these results came from, whatever is typed later.
    PriceEstimateInputs inputs;
    inputs.price = m_price;
    inputs.weight = m_weight;
    inputs.purity = m_purityText;
    inputs.profit = m_profit;
    inputs.wage = m_isWageByAmount ? m_wageAmount : m_wagePercent;
    inputs.tax = m_tax;
    inputs.isToman = m_isToman;
    inputs.isWageByAmount = m_isWageByAmount;
    if (!m_priceIsUsers && m_priceUpdatedAt)
        inputs.priceTime = clock().datedLine(*m_priceUpdatedAt);
    m_estimate.emplace(std::move(inputs),
                       PriceEstimateResults::from(m_results, m_isToman, m_basisText));
    m_hasResults = true;
    emit resultsChanged(); // every calculation redraws the panel, even with the same figures
    emit resultTextsChanged();
}

void HomeScreenState::switchCurrency(bool toToman) {
    if (toToman == m_isToman)
        return;
    m_isToman = toToman;
    const double factor = toToman ? 0.1 : 10;
    // The converted amounts stay the user's or the market's, as they were.
    if (const auto converted = ::convertAmountText(m_price, factor))
        assign(m_price, *converted, &HomeScreenState::priceChanged);
    if (const auto converted = ::convertAmountText(m_wageAmount, factor))
        assign(m_wageAmount, *converted, &HomeScreenState::wageAmountChanged);
    clearResults();
    emit isTomanChanged();
    emit livePriceTextsChanged();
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
        setBasePrice(m_newGoldPrice / newGoldPurity * value);
        setPriceFromMarket(m_basePrice);
    }
}

void HomeScreenState::updatePurity(double value) {
    const auto change = [this, value] {
        m_priceIsUsers = false;
        assign(m_purityText, ::purityText(value), &HomeScreenState::purityTextChanged);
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

void HomeScreenState::_customPurityEdited(const QString &text) {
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
            assign(m_purityText, ::purityDecimalText(m_purity),
                   &HomeScreenState::purityTextChanged);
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
    setBasePrice(price / newGoldPurity * m_purity);
    setPriceFromMarket(m_basePrice);
}

void HomeScreenState::_fetchAllPrices() {
    m_goldApi->fetchGoldPrice(this, [this](const GoldPriceResult &result) {
        if (!result.price) {
            DebugLog::write(QStringLiteral("Error fetching price: ") + result.error);
            setPriceFetchFailed(true);
            // The time stays. The refresh woke the app anyway, so the line catches up with a
            // clock that jumped while the timer's did not (a suspended machine).
            _updatePriceTime();
            return;
        }
        if (m_priceIsUsers) {
            // The live card follows the market; the user's own price stays where it is.
            setNewGoldPrice(*result.price);
            setUsedGoldPrice(*result.price * usedGoldFactor);
        } else {
            _applyFetchedPrice(*result.price);
        }
        _setPriceUpdatedAt(result.updatedAt);
        setPriceFetchFailed(false);
    });
}

void HomeScreenState::updateReferencePrice(bool usedGold) {
    m_priceIsUsers = false;
    setPurityLocked(true);
    setSelectedPriceType(usedGold ? PriceBasis::UsedGold : PriceBasis::NewGold);
    if (usedGold)
        setLoadingUsed(true);
    else
        setLoadingNew(true);
    const double purity = usedGold ? usedGoldPurity : newGoldPurity;
    setPurity(purity);
    assign(m_purityText, ::purityText(purity), &HomeScreenState::purityTextChanged);
    clearResults();

    m_goldApi->fetchGoldPrice(this, [this](const GoldPriceResult &result) {
        if (result.price) {
            _applyFetchedPrice(*result.price);
            _setPriceUpdatedAt(result.updatedAt);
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
    m_priceUpdatedAt = updatedAt;
    if (!m_priceTimeTimer && m_priceUpdatedAt) {
        m_priceTimeTimer = new QTimer(this);
        m_priceTimeTimer->setObjectName(QStringLiteral("priceTimeTimer"));
        m_priceTimeTimer->setSingleShot(true);
        // Woken at the minute the line changes, not up to 5 % before or after it.
        m_priceTimeTimer->setTimerType(Qt::PreciseTimer);
        connect(m_priceTimeTimer, &QTimer::timeout, this, &HomeScreenState::_updatePriceTime);
    }
    _updatePriceTime();
}

// Redraws the line and sleeps until it next changes (it turns stale, or the day changes): at
// most one wake-up a minute, and none once nothing can change.
void HomeScreenState::_updatePriceTime() {
    const PriceTimeText::Line line =
        m_priceUpdatedAt ? clock().line(*m_priceUpdatedAt) : PriceTimeText::Line{};
    if (line != m_priceTimeLine) {
        m_priceTimeLine = line;
        emit priceTimeChanged();
    }
    if (!m_priceTimeTimer)
        return;
    const qint64 wait = m_priceUpdatedAt ? clock().msecsToNextChange(*m_priceUpdatedAt) : -1;
    if (wait < 0)
        m_priceTimeTimer->stop();
    else
        m_priceTimeTimer->start(int(std::min<qint64>(wait, std::numeric_limits<int>::max())));
}

// --- the estimate ------------------------------------------------------------------------

void HomeScreenState::copyEstimate() {
    if (!m_estimate)
        return;
    // No clipboard without a GUI application (as in a test that runs without one).
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QGuiApplication::clipboard()->setText(m_estimate->clipboardText());
    _showTopNotification(QStringLiteral("کپی شد"));
}

void HomeScreenState::requestEstimatePdf() {
    if (m_estimate)
        emit estimatePdfDialogRequested();
}

bool HomeScreenState::saveEstimatePdf(const QUrl &file) {
    if (!m_estimate)
        return false;
    // A path with no scheme is taken as it stands; any other scheme is no local file.
    const QString path = file.isLocalFile()        ? file.toLocalFile()
                         : file.scheme().isEmpty() ? file.path()
                                                   : QString();
    const bool saved = !path.isEmpty() && PriceEstimatePdf::write(path, *m_estimate, clock().now());
    if (saved)
        _showTopNotification(QStringLiteral("فایل PDF ذخیره شد"));
    else
        _showTopNotification(QStringLiteral("ذخیره فایل انجام نشد"), true);
    return saved;
}

QUrl HomeScreenState::estimateFolder() const {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QUrl::fromLocalFile(folder);
}

QUrl HomeScreenState::estimateFileProposal() const {
    return QUrl::fromLocalFile(
        QDir(estimateFolder().toLocalFile())
            .filePath(PriceEstimatePdf::defaultFileName(clock().now().date())));
}

// --- karat conversion --------------------------------------------------------------------

void HomeScreenState::showKaratConversionDialog() {
    assign(m_karatPrice, {}, &HomeScreenState::karatPriceChanged);
    assign(m_karatPurity, {}, &HomeScreenState::karatPurityChanged);
    emit karatConversionDialogRequested();
}

bool HomeScreenState::applyKaratConversion() {
    const double price = PersianHelper::parseSafe(m_karatPrice);
    const double purity = PersianHelper::parseSafe(m_karatPurity);
    if (!(price > 0) || !(purity > 0))
        return false;
    const double base = (m_isToman ? price * 10 : price) / newGoldPurity * purity;
    setBasePrice(base);
    setPurity(purity);
    assign(m_purityText, ::purityText(purity), &HomeScreenState::purityTextChanged);
    assign(m_price, ::priceText(base, m_isToman), &HomeScreenState::priceChanged);
    m_priceIsUsers = true; // a price the user converted is theirs as much as a typed one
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

TAVLO_SETTER(setBasePrice, m_basePrice, double, basePriceChanged)
TAVLO_SETTER(setPurityLocked, m_isPurityLocked, bool, isPurityLockedChanged)
TAVLO_SETTER(setSelectedPriceType, m_selectedPriceType, PriceBasis, selectedPriceTypeChanged)
TAVLO_SETTER(setPriceFetchFailed, m_priceFetchFailed, bool, priceFetchFailedChanged)
TAVLO_SETTER(setLoadingNew, m_isLoadingNew, bool, isLoadingNewChanged)
TAVLO_SETTER(setLoadingUsed, m_isLoadingUsed, bool, isLoadingUsedChanged)
TAVLO_SETTER(setBasisText, m_basisText, const QString &, basisTextChanged)
TAVLO_SETTER(setPurity, m_purity, double, purityChanged)

#undef TAVLO_SETTER

void HomeScreenState::setNewGoldPrice(double price) {
    if (m_newGoldPrice == price)
        return;
    m_newGoldPrice = price;
    emit newGoldPriceChanged();
    emit livePriceTextsChanged();
}

void HomeScreenState::setUsedGoldPrice(double price) {
    if (m_usedGoldPrice == price)
        return;
    m_usedGoldPrice = price;
    emit usedGoldPriceChanged();
    emit livePriceTextsChanged();
}

void HomeScreenState::clearResults() {
    if (!m_hasResults)
        return;
    m_hasResults = false;
    m_estimate.reset();
    emit resultsChanged();
    emit resultTextsChanged();
}
