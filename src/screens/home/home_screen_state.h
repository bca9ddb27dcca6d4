#pragma once

#include "estimate/estimate_lines.h"
#include "estimate/form_labels.h"
#include "estimate/number_text.h"
#include "estimate/price_estimate.h"
#include "estimate/price_time_text.h"
#include "platform/settings_store.h"
#include "screens/home/last_price_offer.h"
#include "utils/calculator_logic.h"
#include "views/banner_queue.h"
#include "views/save_file_state.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class EstimateSession;
class GoldApi;
class QTimer;

// Everything the calculator screen shows and accepts while it is shown: every word, figure and
// hint it shows is a property here, so the QML only binds and lays out. The screen's QML
// creates it, so it lives exactly as long as the screen; every pending completion is tied to
// it. Editable texts are written back by their fields on the user's edits only; every shown
// figure is a text computed here, in the display currency.
class HomeScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)

    // The form, as typed (a write is the user's edit).
    Q_PROPERTY(QString weight READ weight WRITE setWeight NOTIFY weightChanged)
    // What the user types or clears here stays through every price reply until they choose a
    // basis or a purity; an emptied field stands for the market's price, which follows replies.
    Q_PROPERTY(QString price READ price WRITE setPrice NOTIFY priceChanged)
    Q_PROPERTY(QString profit READ profit WRITE setProfit NOTIFY profitChanged)
    Q_PROPERTY(QString wagePercent READ wagePercent WRITE setWagePercent NOTIFY wagePercentChanged)
    Q_PROPERTY(QString wageAmount READ wageAmount WRITE setWageAmount NOTIFY wageAmountChanged)
    Q_PROPERTY(QString tax READ tax WRITE setTax NOTIFY taxChanged)
    // The purity field: the purity in force, or what the user types there (which may ask to
    // unlock the purity first).
    Q_PROPERTY(QString purityText READ purityText WRITE setPurityText NOTIFY purityTextChanged)
    // The description of a line added to the estimate ("شرح", e.g. انگشتر); empty at each
    // opening of its dialog.
    Q_PROPERTY(QString lineDescription READ lineDescription WRITE setLineDescription NOTIFY
                   lineDescriptionChanged)
    // The karat conversion dialog's two fields; empty at each opening.
    Q_PROPERTY(QString karatPrice READ karatPrice WRITE setKaratPrice NOTIFY karatPriceChanged)
    Q_PROPERTY(QString karatPurity READ karatPurity WRITE setKaratPurity NOTIFY karatPurityChanged)

    // Shown figures.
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
    // The mark beside the live prices: none, the price is over an hour old, or there is no
    // price because fetching it failed (so the "..." cannot pass for loading); and each price
    // as a screen reader says it: the figure, then the mark's words.
    Q_PROPERTY(LiveMark liveMark READ liveMark NOTIFY livePriceTextsChanged)
    Q_PROPERTY(QString newGoldPriceSpoken READ newGoldPriceSpoken NOTIFY livePriceTextsChanged)
    Q_PROPERTY(QString usedGoldPriceSpoken READ usedGoldPriceSpoken NOTIFY livePriceTextsChanged)
    // The price field takes a gram price (at the purity in force) or a mazaneh, the price of a
    // mesghal of 705 gold, remembered between runs. Everything the program writes there follows
    // the mode: a mazaneh field shows the mazaneh of what a gram field would show.
    Q_PROPERTY(bool isMazaneh READ isMazaneh NOTIFY isMazanehChanged)
    // In mazaneh mode, what the mazaneh gives: the 18-karat gram price and, at another purity,
    // the price at that purity; empty otherwise or with no price to show.
    Q_PROPERTY(QString mazanehGramText READ mazanehGramText NOTIFY mazanehGramTextChanged)
    // The note under the price field; while prices fail, what to do instead.
    Q_PROPERTY(QString priceHint READ priceHint NOTIFY priceFetchFailedChanged)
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

    // The screen's own words.
    // Headings of the form's three parts.
    Q_PROPERTY(QString basisHeading READ basisHeading CONSTANT)
    Q_PROPERTY(QString goldHeading READ goldHeading CONSTANT)
    Q_PROPERTY(QString wageHeading READ wageHeading CONSTANT)
    // The two price basis buttons.
    Q_PROPERTY(QString newGoldBasisText READ newGoldBasisText CONSTANT)
    Q_PROPERTY(QString usedGoldBasisText READ usedGoldBasisText CONSTANT)
    // The purity selector: its heading, the field's name and a resting chip's note.
    Q_PROPERTY(QString purityHeading READ purityHeading CONSTANT)
    Q_PROPERTY(QString customPurityLabel READ customPurityLabel CONSTANT)
    Q_PROPERTY(QString restingChipNote READ restingChipNote CONSTANT)
    // The fields' names; the price field's follows its mode.
    Q_PROPERTY(QString priceLabel READ priceLabel NOTIFY isMazanehChanged)
    Q_PROPERTY(QString weightLabel READ weightLabel CONSTANT)
    Q_PROPERTY(QString profitLabel READ profitLabel CONSTANT)
    Q_PROPERTY(QString wagePercentLabel READ wagePercentLabel CONSTANT)
    Q_PROPERTY(QString taxLabel READ taxLabel CONSTANT)
    // The price mode switch: its name and its two choices.
    Q_PROPERTY(QString priceEntryName READ priceEntryName CONSTANT)
    Q_PROPERTY(QString gramEntryText READ gramEntryText CONSTANT)
    Q_PROPERTY(QString mazanehEntryText READ mazanehEntryText CONSTANT)
    // The wage type switch.
    Q_PROPERTY(QString wagePercentChoice READ wagePercentChoice CONSTANT)
    Q_PROPERTY(QString wageAmountChoice READ wageAmountChoice CONSTANT)
    // What to do while prices fail: the conversion button (and its dialog's title) and its hint.
    Q_PROPERTY(QString conversionText READ conversionText CONSTANT)
    Q_PROPERTY(QString conversionHint READ conversionHint CONSTANT)
    // The calculate button and its tooltip.
    Q_PROPERTY(QString calculateText READ calculateText CONSTANT)
    Q_PROPERTY(QString calculateTip READ calculateTip CONSTANT)
    // Where the results will show, until the first calculation.
    Q_PROPERTY(QString resultsPlaceholder READ resultsPlaceholder CONSTANT)
    // The live prices' captions.
    Q_PROPERTY(QString newGoldCaption READ newGoldCaption CONSTANT)
    Q_PROPERTY(QString usedGoldCaption READ usedGoldCaption CONSTANT)
    // The results panel: its rows, its actions.
    Q_PROPERTY(QString laborPerGramLabel READ laborPerGramLabel CONSTANT)
    Q_PROPERTY(QString taxPerGramLabel READ taxPerGramLabel CONSTANT)
    Q_PROPERTY(QString totalWithoutTaxLabel READ totalWithoutTaxLabel CONSTANT)
    Q_PROPERTY(QString totalTaxLabel READ totalTaxLabel CONSTANT)
    Q_PROPERTY(QString totalWithTaxLabel READ totalWithTaxLabel CONSTANT)
    Q_PROPERTY(QString copyText READ copyText CONSTANT)
    Q_PROPERTY(QString pdfText READ pdfText CONSTANT)
    Q_PROPERTY(QString addToEstimateText READ addToEstimateText CONSTANT)
    Q_PROPERTY(QString addToEstimateTip READ addToEstimateTip CONSTANT)
    // The dialog that takes a line's description as it is added.
    Q_PROPERTY(QString descriptionLabel READ descriptionLabel CONSTANT)
    Q_PROPERTY(QString descriptionNote READ descriptionNote CONSTANT)
    Q_PROPERTY(QString addText READ addText CONSTANT)
    // The top bar: the currency pill and the theme toggle's halves.
    Q_PROPERTY(QString currencyCaption READ currencyCaption CONSTANT)
    Q_PROPERTY(QString currencyTip READ currencyTip CONSTANT)
    Q_PROPERTY(QString lightThemeName READ lightThemeName CONSTANT)
    Q_PROPERTY(QString darkThemeName READ darkThemeName CONSTANT)
    // The purity unlock dialog.
    Q_PROPERTY(QString unlockTitle READ unlockTitle CONSTANT)
    Q_PROPERTY(QString unlockQuestion READ unlockQuestion CONSTANT)
    Q_PROPERTY(QString noText READ noText CONSTANT)
    Q_PROPERTY(QString yesText READ yesText CONSTANT)
    // The karat conversion dialog.
    Q_PROPERTY(QString karatIntro READ karatIntro CONSTANT)
    Q_PROPERTY(QString karatPriceLabel READ karatPriceLabel CONSTANT)
    Q_PROPERTY(QString convertText READ convertText CONSTANT)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)

    Q_PROPERTY(double newGoldPrice READ newGoldPrice NOTIFY newGoldPriceChanged)
    Q_PROPERTY(double usedGoldPrice READ usedGoldPrice NOTIFY usedGoldPriceChanged)
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY resultsChanged)
    // An input has changed since the results were calculated (a field, the purity, the wage
    // type, or the market price an emptied price field stands for): the panel dims and says
    // so, and the copy and the PDF refuse until the next calculation.
    Q_PROPERTY(bool resultsStale READ resultsStale NOTIFY resultsStaleChanged)
    Q_PROPERTY(QString staleResultsText READ staleResultsText CONSTANT)
    // The inputs the results came from, one "label: value" line each, exactly as the copy and
    // the PDF print them; and when the market price they used was set (empty for the user's
    // own).
    Q_PROPERTY(QString resultInputsHeading READ resultInputsHeading CONSTANT)
    Q_PROPERTY(QStringList resultInputs READ resultInputs NOTIFY resultsChanged)
    Q_PROPERTY(QString resultPriceTime READ resultPriceTime NOTIFY resultsChanged)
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
    // The last price received, offered while fetches fail (see LastPriceOffer).
    Q_PROPERTY(LastPriceOffer *lastPrice READ lastPrice CONSTANT)
    // The period of the automatic refresh; tests shorten it before the screen starts.
    Q_PROPERTY(int refreshInterval READ refreshInterval WRITE setRefreshInterval NOTIFY
                   refreshIntervalChanged)

public:
    enum class PriceBasis { None, NewGold, UsedGold };
    Q_ENUM(PriceBasis)
    enum class LiveMark { Clear, Stale, Failed };
    Q_ENUM(LiveMark)

    static constexpr double newGoldPurity = 750;
    static constexpr double usedGoldPurity = 740;
    static constexpr double usedGoldFactor = 0.9866666666666667; // 740 / 750
    static constexpr int defaultRefreshInterval = 30000;
    // The settings key of the price field's mode, and its values.
    static constexpr auto priceEntryKey = "price_entry";

    explicit HomeScreenState(QObject *parent = nullptr);
    ~HomeScreenState() override;

    // Replaces the price client before start(); the state takes ownership.
    void setGoldApi(std::unique_ptr<GoldApi> api);
    // Replaces the settings store before start().
    void setSettingsStore(std::shared_ptr<SettingsStore> store);
    // Replaces the clock and time zone of the price time, the estimate's date and its file
    // name; before start().
    void setClock(PriceTimeText clock);
    // The estimate being made, which the calculator adds to and hands every live price to;
    // by default the QML engine's EstimateSession, looked up on first use.
    void setEstimateSession(EstimateSession *session);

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
    const QString &lineDescription() const { return _lineDescription; }
    void setLineDescription(const QString &text);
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
    LiveMark liveMark() const;
    QString liveMarkText() const;
    QString newGoldPriceSpoken() const { return spokenPrice(newGoldPriceText()); }
    QString usedGoldPriceSpoken() const { return spokenPrice(usedGoldPriceText()); }
    QString unitText() const;
    QString wageAmountLabel() const;
    static QString gramUnit() { return FormLabels::gramUnit(); }
    static QString percentUnit() { return FormLabels::percentUnit(); }
    static QString purityUnit() { return QStringLiteral("عیار"); }
    static QVariantList purityChoices();
    static QVariantList currencies();
    QString priceHint() const;
    static QString basisHeading() { return QStringLiteral("انتخاب مبنای قیمت"); }
    static QString goldHeading() { return QStringLiteral("مشخصات طلا"); }
    static QString wageHeading() { return QStringLiteral("تنظیمات اجرت"); }
    static QString newGoldBasisText() { return QStringLiteral("قیمت طلای نو"); }
    static QString usedGoldBasisText() { return QStringLiteral("قیمت طلای کارکرده"); }
    static QString purityHeading() { return FormLabels::purity(); }
    static QString customPurityLabel() { return QStringLiteral("عیار دلخواه"); }
    static QString restingChipNote() { return QStringLiteral("غیرفعال"); }
    QString priceLabel() const {
        return _isMazaneh ? QStringLiteral("مظنه هر مثقال") : FormLabels::price();
    }
    bool isMazaneh() const { return _isMazaneh; }
    QString mazanehGramText() const;
    static QString priceEntryName() { return QStringLiteral("نوع قیمت"); }
    static QString gramEntryText() { return QStringLiteral("قیمت هر گرم"); }
    static QString mazanehEntryText() { return QStringLiteral("مظنه"); }
    static QString weightLabel() { return FormLabels::weight(); }
    static QString profitLabel() { return FormLabels::profit(); }
    static QString wagePercentLabel() { return ::wageLabel(false, false); }
    static QString taxLabel() { return FormLabels::tax(); }
    static QString wagePercentChoice() { return QStringLiteral("اجرت درصدی"); }
    static QString wageAmountChoice() { return QStringLiteral("اجرت مبلغی"); }
    static QString conversionText() { return QStringLiteral("تبدیل عیار طلا"); }
    static QString conversionHint() {
        return QStringLiteral(
            "اگر نیاز به تبدیل عیار دارید از این دکمه استفاده کنید. در غیر این صورت اگر قیمت مورد "
            "نظر را میدانید، مستقیماً در فیلد فی طلا وارد کنید.");
    }
    static QString calculateText() { return QStringLiteral("محاسبه نهایی"); }
    static QString calculateTip() { return QStringLiteral("محاسبه نهایی (Ctrl+Enter)"); }
    static QString resultsPlaceholder() {
        return QStringLiteral(
            "نتیجه محاسبه اینجا نمایش داده می‌شود. "
            "مشخصات طلا را وارد کنید و «محاسبه نهایی» را بزنید.");
    }
    static QString newGoldCaption() { return QStringLiteral("مظنه طلا (نو)"); }
    static QString usedGoldCaption() { return QStringLiteral("مظنه طلا (کارکرده)"); }
    static QString laborPerGramLabel() { return FormLabels::laborPerGram(); }
    static QString taxPerGramLabel() { return FormLabels::taxPerGram(); }
    static QString totalWithoutTaxLabel() { return FormLabels::totalWithoutTax(); }
    static QString totalTaxLabel() { return FormLabels::totalTax(); }
    static QString totalWithTaxLabel() { return FormLabels::totalWithTax(); }
    static QString copyText() { return QStringLiteral("کپی"); }
    static QString pdfText() { return QStringLiteral("ذخیره PDF"); }
    static QString addToEstimateText() { return QStringLiteral("افزودن به برآورد"); }
    static QString addToEstimateTip() { return QStringLiteral("افزودن به برآورد (Ctrl+Shift+A)"); }
    static QString descriptionLabel() { return QStringLiteral("شرح"); }
    static QString descriptionNote() {
        return QStringLiteral("اختیاری؛ مثلاً انگشتر یا گردنبند. در برآورد بالای این ردیف "
                              "می‌آید.");
    }
    static QString addText() { return QStringLiteral("افزودن"); }
    static QString currencyCaption() { return QStringLiteral("واحد پول"); }
    static QString currencyTip() { return QStringLiteral("تغییر واحد پول"); }
    static QString lightThemeName() { return QStringLiteral("حالت روشن"); }
    static QString darkThemeName() { return QStringLiteral("حالت تیره"); }
    static QString unlockTitle() { return QStringLiteral("تغییر عیار طلا"); }
    static QString unlockQuestion() {
        return QStringLiteral("این فیلد به صورت خودکار بر اساس انتخاب شما (نو یا دست دوم) تنظیم "
                              "شده است. آیا میخواهید آن را به صورت دستی تغییر دهید؟");
    }
    static QString noText() { return QStringLiteral("خیر"); }
    static QString yesText() { return QStringLiteral("بله"); }
    static QString karatIntro() {
        return QStringLiteral("لطفاً قیمت طلای ") + newGoldName() +
               QStringLiteral(" و عیار مورد نظر خود را وارد کنید.");
    }
    static QString karatPriceLabel() { return QStringLiteral("قیمت ") + newGoldName(); }
    static QString convertText() { return QStringLiteral("تبدیل و اعمال"); }
    static QString cancelText() { return QStringLiteral("انصراف"); }

    double newGoldPrice() const { return _newGoldPrice; }
    double usedGoldPrice() const { return _usedGoldPrice; }
    bool hasResults() const { return _hasResults; }
    bool resultsStale() const { return _resultsStale; }
    static QString staleResultsText() {
        return QStringLiteral("ورودی\u200Cها پس از این محاسبه تغییر کرده\u200Cاند و این نتیجه "
                              "به\u200Cروز نیست. برای نتیجه تازه «محاسبه نهایی» را بزنید.");
    }
    static QString resultInputsHeading() { return QStringLiteral("ورودی\u200Cهای این محاسبه"); }
    QStringList resultInputs() const;
    QString resultPriceTime() const { return _estimate ? _estimate->priceTimeLine() : QString(); }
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
    int refreshInterval() const { return _refreshInterval; }
    void setRefreshInterval(int milliseconds);
    LastPriceOffer *lastPrice() const { return _lastPrice; }
    // The offer's action: the last price received, at the purity in force, becomes the user's
    // price in the price field, as if typed.
    Q_INVOKABLE void useLastPrice();

    Q_INVOKABLE void calculate();
    Q_INVOKABLE void switchCurrency(bool toToman);
    // The price mode switch: the field's text becomes the same price in the other form, and
    // the mode is remembered.
    Q_INVOKABLE void setPriceEntry(bool mazaneh);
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
    // Copies it to the clipboard as plain text, and says so in the banner. This, the PDF's
    // request and its save refuse (with a red banner) while the results are stale.
    Q_INVOKABLE void copyEstimate();
    // Asks the view where to save it as a PDF, through a save dialog's state made for this
    // estimate as it is now (its title is pdfText; the name proposed carries the date and the
    // time). The outcome is reported in the banner: saved, with actions that open the file and
    // its folder, or why not.
    Q_INVOKABLE void requestEstimatePdf();
    // The last save dialog's state, kept until the next is asked for; none before the first.
    SaveFileState *estimateSave() const { return _estimateSave; }

    // The shown result as a new piece for the estimate being made: the very inputs, price
    // (with its source and time) and charges the calculation used, so the line prices to the
    // figures on the panel. None while there is no result.
    const std::optional<NewPieceInputs> &estimateLine() const { return _estimateLine; }
    // The add button and Ctrl+Shift+A: refused with a banner saying why (no result, a stale
    // one, a line the estimate would not take); otherwise asks for the description
    // (addToEstimateDialogRequested), its field emptied.
    Q_INVOKABLE void requestAddToEstimate();
    // The dialog's add: the line, with the description typed, goes to the estimate, and the
    // banner says so with the estimate's line count and a way to it; or why not. True when added.
    Q_INVOKABLE bool addToEstimate();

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
    void resultsStaleChanged();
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
    void refreshIntervalChanged();

    // A top banner, with its actions (BannerQueue::action); the view puts it above the whole
    // window.
    void bannerRequested(const QString &text, BannerQueue::Kind kind, const QVariantList &actions);
    void unlockPurityDialogRequested();
    void karatConversionDialogRequested();
    void addToEstimateDialogRequested();
    void lineDescriptionChanged();
    void isMazanehChanged();
    void mazanehGramTextChanged();
    void estimatePdfDialogRequested(SaveFileState *save);
    void priceTimeChanged();

private:
    void _loadPreferences();
    void _savePreferences();
    void _fetchAllPrices();
    void _showTopNotification(const QString &message, bool isError = false,
                              const QVariantList &actions = {});
    void _showBanner(const QString &message, BannerQueue::Kind kind,
                     const QVariantList &actions = {});
    // The session, looked up in the QML engine the first time; none outside one.
    EstimateSession *_session();
    // A price the service sent, for old gold on the estimate.
    void _publishMarketPrice(double price, const std::optional<QDateTime> &updatedAt);
    // Why the shown result cannot be added now; empty when it can.
    QString _refusalToAdd();
    // The typed price in Rial at the purity in force, from a gram price or a mazaneh; 0 when
    // the field holds no price.
    double _typedPrice() const;
    // The field's text for the market's price, in the field's mode.
    QString _marketFieldText() const;
    void _askToUnlock(std::function<void(bool yes)> then);
    void _applyPurity(double value);
    void _customPurityEdited(const QString &text);
    void _setPriceUpdatedAt(const std::optional<QDateTime> &updatedAt);
    void _updatePriceTime();
    // A reply's price: the live card always; the field and the base price only where they
    // are still the market's.
    void _takeFetchedPrice(double price);
    // The base price becomes the market's at the purity in force.
    void _setMarketBasePrice();
    // Whether the price a calculation would use now is the market's (with its time).
    bool _priceIsMarket() const;
    // What a calculation would be made from now, as numbers: equal inputs, equal results.
    struct CalculationInputs {
        double price = 0, weight = 0, wagePercent = 0, wageAmount = 0, profit = 0, tax = 0;
        double purity = 0;
        bool isToman = false, isWageByAmount = false;
        bool operator==(const CalculationInputs &) const = default;
    };
    CalculationInputs _calculationInputs() const;
    void _updateResultsStale();
    bool _refuseStale();
    const PriceTimeText &clock() const;

    // "۱۸ عیار (۷۵۰)": the purity of new gold as its chip and the karat dialog name it.
    static QString newGoldName();
    QString livePriceText(double rial) const;
    QString resultText(double rial) const;
    QString spokenPrice(const QString &shown) const;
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
    QString _lineDescription;
    bool _isMazaneh = false;

    double _newGoldPrice = 0.0;
    double _usedGoldPrice = 0.0;
    bool _hasResults = false;
    bool _resultsStale = false;
    CalculationInputs _calculatedWith;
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
    // The price field holds what the user typed, cleared or converted since it was last filled
    // from the market; no reply writes there.
    bool _priceIsUsers = false;
    bool _basePriceIsMarket = false; // the base price is the market's at the purity in force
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
    std::optional<NewPieceInputs> _estimateLine;
    QPointer<EstimateSession> _estimateSession;
    QPointer<SaveFileState> _estimateSave; // a child
    LastPriceOffer *_lastPrice = nullptr;  // a child
    bool _started = false;
};
