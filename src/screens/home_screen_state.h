#pragma once

#include "utils/calculator_logic.h"
#include "utils/settings_store.h"
#include "utils/text_controller.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class GoldApi;
class QTimer;

// Everything the calculator screen remembers while it is shown. The screen's QML creates
// it, so it lives exactly as long as the screen; every pending completion is tied to it.
class HomeScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)

    Q_PROPERTY(TextController *weightController READ weightController CONSTANT)
    Q_PROPERTY(TextController *priceController READ priceController CONSTANT)
    Q_PROPERTY(TextController *profitController READ profitController CONSTANT)
    Q_PROPERTY(TextController *wagePercentController READ wagePercentController CONSTANT)
    Q_PROPERTY(TextController *taxController READ taxController CONSTANT)
    Q_PROPERTY(TextController *wageAmountController READ wageAmountController CONSTANT)
    Q_PROPERTY(TextController *purityController READ purityController CONSTANT)

    Q_PROPERTY(double newGoldPrice READ newGoldPrice NOTIFY newGoldPriceChanged)
    Q_PROPERTY(double usedGoldPrice READ usedGoldPrice NOTIFY usedGoldPriceChanged)
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY resultsChanged)
    Q_PROPERTY(PriceBreakdown results READ results NOTIFY resultsChanged)
    Q_PROPERTY(bool isLoadingNew READ isLoadingNew NOTIFY isLoadingNewChanged)
    Q_PROPERTY(bool isLoadingUsed READ isLoadingUsed NOTIFY isLoadingUsedChanged)
    Q_PROPERTY(QString basisText READ basisText NOTIFY basisTextChanged)
    Q_PROPERTY(double basePrice READ basePrice NOTIFY basePriceChanged)
    Q_PROPERTY(bool isToman READ isToman NOTIFY isTomanChanged)
    Q_PROPERTY(QString unitText READ unitText NOTIFY isTomanChanged)
    Q_PROPERTY(
        bool isWageByAmount READ isWageByAmount WRITE setWageByAmount NOTIFY isWageByAmountChanged)
    Q_PROPERTY(double purity READ purity NOTIFY purityChanged)
    Q_PROPERTY(bool isPurityLocked READ isPurityLocked NOTIFY isPurityLockedChanged)
    Q_PROPERTY(PriceBasis selectedPriceType READ selectedPriceType NOTIFY selectedPriceTypeChanged)
    Q_PROPERTY(bool priceFetchFailed READ priceFetchFailed NOTIFY priceFetchFailedChanged)
    Q_PROPERTY(bool unlockPending READ unlockPending NOTIFY unlockPendingChanged)
    // The period of the automatic refresh; tests shorten it before the screen starts.
    Q_PROPERTY(int refreshInterval READ refreshInterval WRITE setRefreshInterval NOTIFY
                   refreshIntervalChanged)

public:
    enum class PriceBasis { None, NewGold, UsedGold };
    Q_ENUM(PriceBasis)

    static constexpr double usedGoldFactor = 0.9866666666666667; // 740 / 750
    static constexpr int defaultRefreshInterval = 30000;

    explicit HomeScreenState(QObject *parent = nullptr);
    ~HomeScreenState() override;

    // Replaces the price client before start(); the state takes ownership.
    void setGoldApi(std::unique_ptr<GoldApi> api);
    // Replaces the settings store before start().
    void setSettingsStore(std::shared_ptr<SettingsStore> store);

    // Set-up: loads the saved percentages, sets the purity text, fetches the price and starts
    // the refresh timer. The QML engine calls it once the screen's state is made.
    void start();

    TextController *weightController() { return &m_weight; }
    TextController *priceController() { return &m_price; }
    TextController *profitController() { return &m_profit; }
    TextController *wagePercentController() { return &m_wagePercent; }
    TextController *taxController() { return &m_tax; }
    TextController *wageAmountController() { return &m_wageAmount; }
    TextController *purityController() { return &m_purityText; }

    double newGoldPrice() const { return m_newGoldPrice; }
    double usedGoldPrice() const { return m_usedGoldPrice; }
    bool hasResults() const { return m_hasResults; }
    PriceBreakdown results() const { return m_results; }
    bool isLoadingNew() const { return m_isLoadingNew; }
    bool isLoadingUsed() const { return m_isLoadingUsed; }
    const QString &basisText() const { return m_basisText; }
    double basePrice() const { return m_basePrice; }
    bool isToman() const { return m_isToman; }
    QString unitText() const;
    bool isWageByAmount() const { return m_isWageByAmount; }
    double purity() const { return m_purity; }
    bool isPurityLocked() const { return m_isPurityLocked; }
    PriceBasis selectedPriceType() const { return m_selectedPriceType; }
    bool priceFetchFailed() const { return m_priceFetchFailed; }
    bool unlockPending() const { return bool(m_pendingUnlock); }
    int refreshInterval() const { return m_refreshInterval; }
    void setRefreshInterval(int milliseconds);

    // Texts of amounts held in Rial, in the display currency.
    Q_INVOKABLE QString moneyText(double rial) const;
    Q_INVOKABLE QString priceText(double rial) const;
    // A live price, or "..." while none has arrived.
    Q_INVOKABLE QString livePriceText(double rial) const;

    Q_INVOKABLE void calculate();
    Q_INVOKABLE void switchCurrency(bool toToman);
    void setWageByAmount(bool byAmount);
    Q_INVOKABLE void updatePurity(double value);
    Q_INVOKABLE void customPurityEdited(const QString &text);
    // The answer of the purity unlock dialog; a dismissal is a no.
    Q_INVOKABLE void answerUnlockPurity(bool yes);
    Q_INVOKABLE void updateReferencePrice(bool usedGold);
    // A user's edit of the price field. A price of their own stays until they empty the field
    // or choose a basis or a purity: the automatic refresh no longer writes over it.
    Q_INVOKABLE void priceEdited(const QString &text);
    Q_INVOKABLE void showKaratConversionDialog();
    // Applies a conversion of a known 18-karat price; false leaves everything as it was.
    Q_INVOKABLE bool applyKaratConversion(const QString &priceText, const QString &purityText);

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void newGoldPriceChanged();
    void usedGoldPriceChanged();
    void resultsChanged();
    void isLoadingNewChanged();
    void isLoadingUsedChanged();
    void basisTextChanged();
    void basePriceChanged();
    void isTomanChanged();
    void isWageByAmountChanged();
    void purityChanged();
    void isPurityLockedChanged();
    void selectedPriceTypeChanged();
    void priceFetchFailedChanged();
    void unlockPendingChanged();
    void refreshIntervalChanged();

    // The top banner; the view puts it above the whole window.
    void notificationRequested(const QString &message, bool isError);
    void unlockPurityDialogRequested();
    void karatConversionDialogRequested();

private:
    void _loadPreferences();
    void _savePreferences();
    void _fetchAllPrices();
    void _showTopNotification(const QString &message, bool isError = false);
    void _askToUnlock(std::function<void(bool yes)> then);
    void _applyPurity(double value);
    void _applyFetchedPrice(double price);

    void setNewGoldPrice(double price);
    void setUsedGoldPrice(double price);
    void setBasePrice(double price);
    void setPurity(double purity);
    void setPurityLocked(bool locked);
    void setSelectedPriceType(PriceBasis basis);
    void setPriceFetchFailed(bool failed);
    void setLoadingNew(bool loading);
    void setLoadingUsed(bool loading);
    void setBasisText(const QString &text);
    void clearResults();

    TextController m_weight;
    TextController m_price;
    TextController m_profit;
    TextController m_wagePercent;
    TextController m_tax;
    TextController m_wageAmount;
    TextController m_purityText;

    double m_newGoldPrice = 0.0;
    double m_usedGoldPrice = 0.0;
    bool m_hasResults = false;
    PriceBreakdown m_results{};
    bool m_isLoadingNew = false;
    bool m_isLoadingUsed = false;
    QString m_basisText;
    double m_basePrice = 0.0;
    bool m_isToman = false;
    bool m_isWageByAmount = false;
    double m_purity = 750;
    bool m_isPurityLocked = true;
    PriceBasis m_selectedPriceType = PriceBasis::None;
    bool m_priceFetchFailed = false;
    bool m_priceIsUsers = false; // the price field holds a price the user gave
    int m_refreshInterval = defaultRefreshInterval;

    std::function<void(bool)> m_pendingUnlock;
    std::shared_ptr<SettingsStore> m_store;
    QPointer<GoldApi> m_goldApi;      // a child of this object
    QTimer *m_refreshTimer = nullptr; // a child of this object
    bool m_started = false;
};
