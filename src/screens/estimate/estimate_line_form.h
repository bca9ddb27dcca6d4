#pragma once

#include "estimate/estimate.h"
#include "estimate/shop_profile.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimeZone>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class EstimateSession;

// The form of one line of the estimate: a new line of old gold entered on the estimate, or the
// inputs of a line already there, new piece or old gold, to change. Every field is a text as
// typed (a write is the user's edit); the line's amount is worked out as the user types. Its
// submit() adds or replaces the line through the session, whole or not at all, and otherwise
// says why not.
class EstimateLineForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the estimate screen's state")

    Q_PROPERTY(bool isOldGold READ isOldGold CONSTANT)
    Q_PROPERTY(bool isNewLine READ isNewLine CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString submitText READ submitText CONSTANT)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)

    // The fields, as typed.
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY formChanged)
    Q_PROPERTY(QString weight READ weight WRITE setWeight NOTIFY formChanged)
    Q_PROPERTY(QString purity READ purity WRITE setPurity NOTIFY formChanged)
    Q_PROPERTY(QString price READ price WRITE setPrice NOTIFY formChanged)
    Q_PROPERTY(QString deduction READ deduction WRITE setDeduction NOTIFY formChanged)
    Q_PROPERTY(QString wage READ wage WRITE setWage NOTIFY formChanged)
    Q_PROPERTY(QString profit READ profit WRITE setProfit NOTIFY formChanged)
    Q_PROPERTY(QString tax READ tax WRITE setTax NOTIFY formChanged)
    // A new piece's wage: a percentage of the gold, or an amount per gram.
    Q_PROPERTY(bool wageByAmount READ wageByAmount WRITE setWageByAmount NOTIFY formChanged)
    // Old gold: the purity chips (each {label}) and the one chosen, -1 for a typed purity.
    Q_PROPERTY(QVariantList purityChoices READ purityChoices CONSTANT)
    Q_PROPERTY(int purityChoice READ purityChoice NOTIFY formChanged)
    // Old gold: the live 18-karat price (with its time) or one typed in.
    Q_PROPERTY(bool hasMarketPrice READ hasMarketPrice NOTIFY marketChanged)
    Q_PROPERTY(bool useMarketPrice READ useMarketPrice WRITE setUseMarketPrice NOTIFY formChanged)
    Q_PROPERTY(QString marketPriceText READ marketPriceText NOTIFY marketChanged)
    Q_PROPERTY(QString marketChoiceText READ marketChoiceText CONSTANT)
    Q_PROPERTY(QString typedChoiceText READ typedChoiceText CONSTANT)
    Q_PROPERTY(QString noMarketNote READ noMarketNote CONSTANT)
    // The market price's row and, for a line being changed while its price field is as it was,
    // the price's row, each as the page prints it.
    Q_PROPERTY(QString priceNote READ priceNote NOTIFY formChanged)

    // The fields' names and units.
    Q_PROPERTY(QString descriptionLabel READ descriptionLabel CONSTANT)
    Q_PROPERTY(QString weightLabel READ weightLabel CONSTANT)
    Q_PROPERTY(QString gramUnit READ gramUnit CONSTANT)
    Q_PROPERTY(QString purityLabel READ purityLabel CONSTANT)
    Q_PROPERTY(QString customPurityLabel READ customPurityLabel CONSTANT)
    Q_PROPERTY(QString purityUnit READ purityUnit CONSTANT)
    Q_PROPERTY(QString priceLabel READ priceLabel CONSTANT)
    Q_PROPERTY(QString unitText READ unitText CONSTANT)
    Q_PROPERTY(QString deductionLabel READ deductionLabel CONSTANT)
    Q_PROPERTY(QString percentUnit READ percentUnit CONSTANT)
    Q_PROPERTY(QString wagePercentChoice READ wagePercentChoice CONSTANT)
    Q_PROPERTY(QString wageAmountChoice READ wageAmountChoice CONSTANT)
    Q_PROPERTY(QString wageLabel READ wageLabel NOTIFY formChanged)
    Q_PROPERTY(QString wageUnit READ wageUnit NOTIFY formChanged)
    Q_PROPERTY(QString profitLabel READ profitLabel CONSTANT)
    Q_PROPERTY(QString taxLabel READ taxLabel CONSTANT)

    // The line's amount as it would be printed ("ارزش" of old gold, "جمع" of a new piece), or a
    // dash while the fields cannot be priced.
    Q_PROPERTY(QString valueLabel READ valueLabel CONSTANT)
    Q_PROPERTY(QString valueText READ valueText NOTIFY formChanged)
    // Why the line cannot go in as it stands: shown once a submit was refused, then kept up to
    // date as the user types; empty when nothing stands in the way.
    Q_PROPERTY(QString problem READ problem NOTIFY formChanged)

public:
    // A new line of old gold, with the shop's usual purity and deduction.
    EstimateLineForm(EstimateSession *session, const ShopProfile &profile, QTimeZone zone,
                     QObject *parent = nullptr);
    // The line at `index`, to change.
    EstimateLineForm(EstimateSession *session, qsizetype index, QTimeZone zone,
                     QObject *parent = nullptr);

    bool isOldGold() const { return _oldGold; }
    bool isNewLine() const { return !_index.has_value(); }
    QString title() const;
    QString submitText() const;
    static QString cancelText() { return QStringLiteral("انصراف"); }

    const QString &description() const { return _description; }
    const QString &weight() const { return _weight; }
    const QString &purity() const { return _purity; }
    const QString &price() const { return _price; }
    const QString &deduction() const { return _deduction; }
    const QString &wage() const { return _wage; }
    const QString &profit() const { return _profit; }
    const QString &tax() const { return _tax; }
    bool wageByAmount() const { return _wageByAmount; }
    void setDescription(const QString &text);
    void setWeight(const QString &text);
    void setPurity(const QString &text);
    void setPrice(const QString &text);
    void setDeduction(const QString &text);
    void setWage(const QString &text);
    void setProfit(const QString &text);
    void setTax(const QString &text);
    void setWageByAmount(bool byAmount);

    static QVariantList purityChoices();
    int purityChoice() const;
    // A purity chip's action.
    Q_INVOKABLE void choosePurity(int choice);
    bool hasMarketPrice() const { return _market.isValid(); }
    bool useMarketPrice() const { return _useMarket && hasMarketPrice(); }
    void setUseMarketPrice(bool use);
    QString marketPriceText() const;
    static QString marketChoiceText() { return QStringLiteral("قیمت لحظه\u200Cای"); }
    static QString typedChoiceText() { return QStringLiteral("قیمت دلخواه"); }
    static QString noMarketNote() {
        return QStringLiteral("قیمت لحظه\u200Cای هنوز دریافت نشده است");
    }
    QString priceNote() const;

    static QString descriptionLabel() { return QStringLiteral("شرح (مثلاً انگشتر)"); }
    static QString weightLabel() { return QStringLiteral("وزن"); }
    static QString gramUnit() { return QStringLiteral("گرم"); }
    static QString purityLabel() { return QStringLiteral("عیار"); }
    static QString customPurityLabel() { return QStringLiteral("عیار دلخواه"); }
    static QString purityUnit() { return QStringLiteral("عیار"); }
    QString priceLabel() const;
    QString unitText() const { return Money::unitWord(_currency); }
    static QString deductionLabel() { return QStringLiteral("کسر"); }
    static QString percentUnit() { return QStringLiteral("%"); }
    static QString wagePercentChoice() { return QStringLiteral("اجرت درصدی"); }
    static QString wageAmountChoice() { return QStringLiteral("اجرت مبلغی"); }
    QString wageLabel() const;
    QString wageUnit() const;
    static QString profitLabel() { return QStringLiteral("سود"); }
    static QString taxLabel() { return QStringLiteral("مالیات"); }

    QString valueLabel() const;
    QString valueText() const;
    QString problem() const { return _shownProblem ? currentProblem() : QString(); }

    // Adds or replaces the line; false (and the problem shown) when it cannot be.
    Q_INVOKABLE bool submit();

    // The inputs the fields stand for, or none while one cannot be read.
    std::optional<OldGoldInputs> oldGoldInputs() const;
    std::optional<NewPieceInputs> newPieceInputs() const;

signals:
    void formChanged();
    void marketChanged();
    // The line went in; the dialog closes.
    void submitted();

private:
    void setField(QString &field, const QString &text, bool *edited = nullptr);
    void fillFrom(const OldGoldInputs &inputs);
    void fillFrom(const NewPieceInputs &inputs);
    QString currentProblem() const;
    // The price as a GoldPrice: untouched, the line's own; typed, at the purity it is quoted at.
    std::optional<GoldPrice> priceOf(const GoldPrice &original, double quotedPurity) const;
    std::optional<double> moneyField(const QString &text) const;
    QString moneyText(double rial) const;

    QPointer<EstimateSession> _session;
    std::optional<qsizetype> _index;
    bool _oldGold = true;
    Currency _currency = Currency::Rial;
    QTimeZone _zone;
    // The line being changed, as it was.
    std::optional<EstimateLine> _original;
    GoldPrice _market;

    QString _description, _weight, _purity, _price, _deduction, _wage, _profit, _tax;
    bool _wageByAmount = false;
    bool _useMarket = false;
    // Money fields keep the line's exact amounts until the user types in them: their text is
    // rounded to whole units of the display currency.
    bool _priceEdited = false;
    bool _wageEdited = false;
    bool _shownProblem = false;
    QString _refusal; // why the session refused the last submit, until the next edit
};
