#pragma once

#include "estimate/price_estimate.h"
#include "estimate/price_time_text.h"
#include "platform/settings_store.h"
#include "utils/calculator_logic.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class GoldApi;
class QTimer;

// Everything the calculator screen shows and accepts while it is shown. The screen's QML
// creates it, so it lives exactly as long as the screen; every pending completion is tied to
// it. Editable texts are written back by their fields on the user's edits only; every shown
// figure is a text computed here, in the display currency.
class HomeScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)

    // The form, as typed (a write is the user's edit).
    Q_PROPERTY(QString weight READ weight WRITE setWeight NOTIFY weightChanged)
    // A price the user types stays through the automatic refresh until they empty the field or
    // choose a basis or a purity.
    Q_PROPERTY(QString price READ price WRITE setPrice NOTIFY priceChanged)
    Q_PROPERTY(QString profit READ profit WRITE setProfit NOTIFY profitChanged)
    Q_PROPERTY(QString wagePercent READ wagePercent WRITE setWagePercent NOTIFY wagePercentChanged)
    Q_PROPERTY(QString wageAmount READ wageAmount WRITE setWageAmount NOTIFY wageAmountChanged)
    Q_PROPERTY(QString tax READ tax WRITE setTax NOTIFY taxChanged)
    // The purity field: the purity in force, or what the user types there (which may ask to
    // unlock the purity first).
    Q_PROPERTY(QString purityText READ purityText WRITE setPurityText NOTIFY purityTextChanged)
    // The karat conversion dialog's two fields; empty at each opening.
    Q_PROPERTY(QString karatPrice READ karatPrice WRITE setKaratPrice NOTIFY karatPriceChanged)
    Q_PROPERTY(QString karatPurity READ karatPurity WRITE setKaratPurity NOTIFY karatPurityChanged)

    // Shown figures and words.
    Q_PROPERTY(QString newGoldPriceText READ newGoldPriceText NOTIFY livePriceTextsChanged)
    Q_PROPERTY(QString usedGoldPriceText READ usedGoldPriceText NOTIFY livePriceTextsChanged)
    Q_PROPERTY(QString laborPerGramText READ laborPerGramText NOTIFY resultTextsChanged)
    Q_PROPERTY(QString taxPerGramText READ taxPerGramText NOTIFY resultTextsChanged)
    Q_PROPERTY(QString totalWithoutTaxText READ totalWithoutTaxText NOTIFY resultTextsChanged)
    Q_PROPERTY(QString totalTaxText READ totalTaxText NOTIFY resultTextsChanged)
    Q_PROPERTY(QString totalWithTaxText READ totalWithTaxText NOTIFY resultTextsChanged)
    Q_PROPERTY(QString basisText READ basisText NOTIFY basisTextChanged)
    // When the live price was set, as its service said; empty before the first successful
    // fetch and after one whose reply did not say. A failed fetch keeps it.
    Q_PROPERTY(QString priceTimeText READ priceTimeText NOTIFY priceTimeChanged)
    // That time is over an hour old.
    Q_PROPERTY(bool priceTimeStale READ priceTimeStale NOTIFY priceTimeChanged)
    Q_PROPERTY(QString unitText READ unitText NOTIFY isTomanChanged)
    Q_PROPERTY(QString wageAmountLabel READ wageAmountLabel NOTIFY isTomanChanged)
    // The units beside the weight, the percentages and a purity.
    Q_PROPERTY(QString gramUnit READ gramUnit CONSTANT)
    Q_PROPERTY(QString percentUnit READ percentUnit CONSTANT)
    Q_PROPERTY(QString purityUnit READ purityUnit CONSTANT)
    // The purity chips, each {purity, label}, and the display currencies, each
    // {toman, key, label}.
    Q_PROPERTY(QVariantList purityChoices READ purityChoices CONSTANT)
    Q_PROPERTY(QVariantList currencies READ currencies CONSTANT)

    Q_PROPERTY(double newGoldPrice READ newGoldPrice NOTIFY newGoldPriceChanged)
    Q_PROPERTY(double usedGoldPrice READ usedGoldPrice NOTIFY usedGoldPriceChanged)
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY resultsChanged)
    Q_PROPERTY(bool isLoadingNew READ isLoadingNew NOTIFY isLoadingNewChanged)
    Q_PROPERTY(bool isLoadingUsed READ isLoadingUsed NOTIFY isLoadingUsedChanged)
    Q_PROPERTY(double basePrice READ basePrice NOTIFY basePriceChanged)
    Q_PROPERTY(bool isToman READ isToman NOTIFY isTomanChanged)
    Q_PROPERTY(
        bool isWageByAmount READ isWageByAmount WRITE setWageByAmount NOTIFY isWageByAmountChanged)
    Q_PROPERTY(double purity READ purity NOTIFY purityChanged)
    // Neither of the chips' purities.
    Q_PROPERTY(bool isCustomPurity READ isCustomPurity NOTIFY purityChanged)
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

    static constexpr double newGoldPurity = 750;
    static constexpr double usedGoldPurity = 740;
    static constexpr double usedGoldFactor = 0.9866666666666667; // 740 / 750
    static constexpr int defaultRefreshInterval = 30000;

    explicit HomeScreenState(QObject *parent = nullptr);
    ~HomeScreenState() override;

    // Replaces the price client before start(); the state takes ownership.
    void setGoldApi(std::unique_ptr<GoldApi> api);
    // Replaces the settings store before start().
    void setSettingsStore(std::shared_ptr<SettingsStore> store);
    // Replaces the clock and time zone of the price time, the estimate's date and its file
    // name; before start().
    void setClock(PriceTimeText clock);

    // Set-up: loads the saved percentages, sets the purity text, fetches the price and starts
    // the refresh timer. The QML engine calls it once the screen's state is made.
    void start();

    const QString &weight() const { return _weight; }
    const QString &price() const { return _price; }
    const QString &profit() const { return _profit; }
    const QString &wagePercent() const { return _wagePercent; }
    const QString &wageAmount() const { return _wageAmount; }
    const QString &tax() const { return _tax; }
    const QString &purityText() const { return _purityText; }
    const QString &karatPrice() const { return _karatPrice; }
    const QString &karatPurity() const { return _karatPurity; }
    void setWeight(const QString &text);
    void setPrice(const QString &text);
    void setProfit(const QString &text);
    void setWagePercent(const QString &text);
    void setWageAmount(const QString &text);
    void setTax(const QString &text);
    void setPurityText(const QString &text);
    void setKaratPrice(const QString &text);
    void setKaratPurity(const QString &text);

    QString newGoldPriceText() const { return livePriceText(_newGoldPrice); }
    QString usedGoldPriceText() const { return livePriceText(_usedGoldPrice); }
    QString laborPerGramText() const { return resultText(_results.laborPerGram); }
    QString taxPerGramText() const { return resultText(_results.taxPerGram); }
    QString totalWithoutTaxText() const { return resultText(_results.totalWithoutTax); }
    QString totalTaxText() const { return resultText(_results.totalTax); }
    QString totalWithTaxText() const { return resultText(_results.totalWithTax); }
    const QString &basisText() const { return _basisText; }
    const QString &priceTimeText() const { return _priceTimeLine.text; }
    bool priceTimeStale() const { return _priceTimeLine.stale; }
    // The last successful fetch's time, if its reply gave one.
    const std::optional<QDateTime> &priceUpdatedAt() const { return _priceUpdatedAt; }
    QString unitText() const;
    QString wageAmountLabel() const;
    static QString gramUnit() { return QStringLiteral("گرم"); }
    static QString percentUnit() { return QStringLiteral("%"); }
    static QString purityUnit() { return QStringLiteral("عیار"); }
    static QVariantList purityChoices();
    static QVariantList currencies();

    double newGoldPrice() const { return _newGoldPrice; }
    double usedGoldPrice() const { return _usedGoldPrice; }
    bool hasResults() const { return _hasResults; }
    PriceBreakdown results() const { return _results; }
    bool isLoadingNew() const { return _isLoadingNew; }
    bool isLoadingUsed() const { return _isLoadingUsed; }
    double basePrice() const { return _basePrice; }
    bool isToman() const { return _isToman; }
    bool isWageByAmount() const { return _isWageByAmount; }
    void setWageByAmount(bool byAmount);
    double purity() const { return _purity; }
    bool isCustomPurity() const;
    bool isPurityLocked() const { return _isPurityLocked; }
    PriceBasis selectedPriceType() const { return _selectedPriceType; }
    bool priceFetchFailed() const { return _priceFetchFailed; }
    bool unlockPending() const { return bool(_pendingUnlock); }
    int refreshInterval() const { return _refreshInterval; }
    void setRefreshInterval(int milliseconds);

    Q_INVOKABLE void calculate();
    Q_INVOKABLE void switchCurrency(bool toToman);
    // A purity chip's action.
    Q_INVOKABLE void updatePurity(double value);
    // The answer of the purity unlock dialog; a dismissal is a no.
    Q_INVOKABLE void answerUnlockPurity(bool yes);
    Q_INVOKABLE void updateReferencePrice(bool usedGold);
    // Asks again for the price of the basis in force, as its button does.
    Q_INVOKABLE void refreshReferencePrice() {
        updateReferencePrice(_selectedPriceType == PriceBasis::UsedGold);
    }
    // Opens the karat conversion dialog with both of its fields empty.
    Q_INVOKABLE void showKaratConversionDialog();
    // Applies the dialog's conversion of a known 18-karat price; false leaves everything as it
    // was (and the dialog open).
    Q_INVOKABLE bool applyKaratConversion();

    // The last calculation, with the inputs it was made from, as handed to a customer; none
    // while the results panel is hidden.
    const std::optional<PriceEstimate> &estimate() const { return _estimate; }
    // Copies it to the clipboard as plain text, and says so in the banner.
    Q_INVOKABLE void copyEstimate();
    // Asks the view where to save it as a PDF.
    Q_INVOKABLE void requestEstimatePdf();
    // Writes it as a PDF to a local file (a file URL or a path) and reports the outcome in the
    // banner; a failure leaves no file behind.
    Q_INVOKABLE bool saveEstimatePdf(const QUrl &file);
    // Where the save dialog opens, and the file it proposes there (named with today's date).
    Q_INVOKABLE QUrl estimateFolder() const;
    Q_INVOKABLE QUrl estimateFileProposal() const;

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void weightChanged();
    void priceChanged();
    void profitChanged();
    void wagePercentChanged();
    void wageAmountChanged();
    void taxChanged();
    void purityTextChanged();
    void karatPriceChanged();
    void karatPurityChanged();
    void livePriceTextsChanged();
    void resultTextsChanged();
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
    void estimatePdfDialogRequested();
    void priceTimeChanged();

private:
    using Notify = void (HomeScreenState::*)();

    void _loadPreferences();
    void _savePreferences();
    void _fetchAllPrices();
    void _showTopNotification(const QString &message, bool isError = false);
    void _askToUnlock(std::function<void(bool yes)> then);
    void _applyPurity(double value);
    void _applyFetchedPrice(double price);
    void _customPurityEdited(const QString &text);
    void _setPriceUpdatedAt(const std::optional<QDateTime> &updatedAt);
    void _updatePriceTime();
    const PriceTimeText &clock() const;

    QString livePriceText(double rial) const;
    QString resultText(double rial) const;
    void assign(QString &field, const QString &text, Notify changed);
    void setPriceFromMarket(double rial);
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

    QString _weight;
    QString _price;
    QString _profit;
    QString _wagePercent;
    QString _wageAmount;
    QString _tax;
    QString _purityText;
    QString _karatPrice;
    QString _karatPurity;

    double _newGoldPrice = 0.0;
    double _usedGoldPrice = 0.0;
    bool _hasResults = false;
    PriceBreakdown _results{};
    bool _isLoadingNew = false;
    bool _isLoadingUsed = false;
    QString _basisText;
    double _basePrice = 0.0;
    bool _isToman = false;
    bool _isWageByAmount = false;
    double _purity = newGoldPurity;
    bool _isPurityLocked = true;
    PriceBasis _selectedPriceType = PriceBasis::None;
    bool _priceFetchFailed = false;
    bool _priceIsUsers = false; // the price field holds a price the user gave
    int _refreshInterval = defaultRefreshInterval;

    std::function<void(bool)> _pendingUnlock;
    std::shared_ptr<SettingsStore> _store;
    std::unique_ptr<GoldApi> _goldApi;
    QPointer<QTimer> _refreshTimer; // a child of this object
    std::optional<QDateTime> _priceUpdatedAt;
    PriceTimeText::Line _priceTimeLine;
    // Made on first use: reading the system's time zone is no work for the first frame.
    mutable std::optional<PriceTimeText> _clock;
    // Redraws the price time when it next changes; made with the first time, a child.
    QPointer<QTimer> _priceTimeTimer;
    std::optional<PriceEstimate> _estimate;
    bool _started = false;
};
