#include "screens/estimate/estimate_line_form.h"

#include "estimate/amount_words.h"
#include "estimate/estimate_session.h"
#include "estimate/form_labels.h"
#include "estimate/gold_units.h"
#include "estimate/printed_estimate.h"
#include "utils/persian_helper.h"

#include <QLocale>
#include <QVariantMap>
#include <array>

namespace {
constexpr std::array chipPurities{750.0, 740.0};

// The shortest decimal that reads back as the same double, in Persian digits: a field left as
// it was gives back exactly the line's own number.
QString decimalText(double x) {
    return PersianHelper::toPersian(QString::number(x + 0.0, 'f', QLocale::FloatingPointShortest));
}

QString dash() {
    return QStringLiteral("—");
}
} // namespace

EstimateLineForm::EstimateLineForm(EstimateSession *session, const ShopProfile &profile,
                                   QTimeZone zone, QObject *parent)
    : QObject(parent)
    , _session(session)
    , _currency(session->estimate().currency())
    , _zone(std::move(zone))
    , _market(session->marketPrice()) {
    OldGoldInputs inputs;
    inputs.purity = profile.oldGoldPurity;
    inputs.deductionPercent = profile.oldGoldDeduction;
    _purity = decimalText(inputs.purity);
    _deduction = inputs.deductionPercent > 0 ? decimalText(inputs.deductionPercent) : QString();
    _useMarket = hasMarketPrice();
    // A new line follows the market while the form is open.
    connect(session, &EstimateSession::marketPriceChanged, this, [this] {
        const bool had = hasMarketPrice();
        _market = _session->marketPrice();
        if (!had)
            _useMarket = hasMarketPrice();
        emit marketChanged();
        emit formChanged();
    });
}

EstimateLineForm::EstimateLineForm(EstimateSession *session, qsizetype index, QTimeZone zone,
                                   QObject *parent)
    : QObject(parent)
    , _session(session)
    , _index(index)
    , _currency(session->estimate().currency())
    , _zone(std::move(zone))
    , _market(session->marketPrice()) {
    const QList<EstimateLine> &lines = session->estimate().lines();
    if (index < 0 || index >= lines.size()) {
        _refusal = QStringLiteral("این ردیف دیگر در برآورد نیست.");
        _shownProblem = true;
        return;
    }
    _original = lines[index];
    if (const auto *piece = std::get_if<NewPieceLine>(&*_original)) {
        _oldGold = false;
        fillFrom(piece->inputs);
    } else {
        fillFrom(std::get<OldGoldLine>(*_original).inputs);
    }
}

void EstimateLineForm::fillFrom(const OldGoldInputs &in) {
    _description = in.description;
    _weight = decimalText(in.weight);
    _purity = decimalText(in.purity);
    _deduction = in.deductionPercent > 0 ? decimalText(in.deductionPercent) : QString();
    // A line priced at the market keeps its own market price (and time) as the choice.
    if (in.price.source == GoldPrice::Source::Market) {
        _market = in.price;
        _useMarket = true;
    } else {
        _price = moneyText(in.price.gram18());
    }
}

void EstimateLineForm::fillFrom(const NewPieceInputs &in) {
    _description = in.description;
    _weight = decimalText(in.weight);
    _purity = decimalText(in.purity);
    _price = moneyText(in.price.rialPerGram);
    _wageByAmount = in.wage.kind == Wage::Kind::PerGram;
    _wage = _wageByAmount ? moneyText(in.wage.value) : decimalText(in.wage.value);
    _profit = decimalText(in.profitPercent);
    _tax = decimalText(in.taxPercent);
}

QString EstimateLineForm::title() const {
    if (isNewLine())
        return QStringLiteral("افزودن طلای کهنه");
    return QStringLiteral("ویرایش ردیف ") + PersianHelper::toPersian(QString::number(*_index + 1));
}

QString EstimateLineForm::submitText() const {
    return isNewLine() ? QStringLiteral("افزودن به برآورد") : QStringLiteral("اعمال تغییرات");
}

// --- the fields --------------------------------------------------------------------------

void EstimateLineForm::setField(QString &field, const QString &text, bool *edited) {
    if (field == text)
        return;
    field = text;
    if (edited)
        *edited = true;
    _refusal.clear();
    emit formChanged();
}

void EstimateLineForm::setDescription(const QString &text) {
    setField(_description, text);
}

void EstimateLineForm::setWeight(const QString &text) {
    setField(_weight, text);
}

void EstimateLineForm::setPurity(const QString &text) {
    setField(_purity, text);
}

void EstimateLineForm::setPrice(const QString &text) {
    setField(_price, text, &_priceEdited);
}

void EstimateLineForm::setDeduction(const QString &text) {
    setField(_deduction, text);
}

void EstimateLineForm::setWage(const QString &text) {
    setField(_wage, text, &_wageEdited);
}

void EstimateLineForm::setProfit(const QString &text) {
    setField(_profit, text);
}

void EstimateLineForm::setTax(const QString &text) {
    setField(_tax, text);
}

void EstimateLineForm::setWageByAmount(bool byAmount) {
    if (_wageByAmount == byAmount)
        return;
    _wageByAmount = byAmount;
    // The wage field now stands for another quantity: what it holds is the user's.
    _wageEdited = true;
    _refusal.clear();
    emit formChanged();
}

QVariantList EstimateLineForm::purityChoices() {
    return {QVariantMap{{QStringLiteral("label"), QStringLiteral("۱۸ عیار (۷۵۰)")}},
            QVariantMap{{QStringLiteral("label"), QStringLiteral("کارکرده (۷۴۰)")}}};
}

int EstimateLineForm::purityChoice() const {
    const std::optional<double> purity = PersianHelper::lenientParse(_purity);
    for (size_t i = 0; i < chipPurities.size(); ++i)
        if (purity && *purity == chipPurities[i])
            return int(i);
    return -1;
}

void EstimateLineForm::choosePurity(int choice) {
    if (choice >= 0 && choice < int(chipPurities.size()))
        setPurity(decimalText(chipPurities[size_t(choice)]));
}

void EstimateLineForm::setUseMarketPrice(bool use) {
    if (_useMarket == use)
        return;
    _useMarket = use;
    _refusal.clear();
    emit formChanged();
}

// The price's row as the page will print it.
QString EstimateLineForm::marketPriceText() const {
    if (!hasMarketPrice())
        return {};
    return PrintedRow{PrintedEstimate::priceLabel(_market),
                      PrintedEstimate::priceText(_market, _currency, _zone)}
        .text();
}

QString EstimateLineForm::priceNote() const {
    if (!_original || _priceEdited || _oldGold)
        return {};
    // A new piece's price as it was printed, until the user types another.
    const GoldPrice &price = std::get<NewPieceLine>(*_original).inputs.price;
    return PrintedRow{PrintedEstimate::priceLabel(price),
                      PrintedEstimate::priceText(price, _currency, _zone)}
        .text();
}

// Short, as the calculator names its price field, so the figure keeps its room in a narrow
// window; the purity it is quoted at when that is not 18 karat.
QString EstimateLineForm::priceLabel() const {
    const double purity = _original && !_oldGold
                              ? std::get<NewPieceLine>(*_original).inputs.price.purity
                              : GoldUnits::gram18Purity;
    if (purity == GoldUnits::gram18Purity)
        return FormLabels::price();
    return FormLabels::price() + QStringLiteral(" (عیار ") +
           PersianHelper::toPersian(QString::number(purity, 'f', QLocale::FloatingPointShortest)) +
           QLatin1Char(')');
}

QString EstimateLineForm::wageLabel() const {
    return _wageByAmount ? QStringLiteral("اجرت هر گرم") : QStringLiteral("اجرت");
}

QString EstimateLineForm::wageUnit() const {
    return _wageByAmount ? unitText() : percentUnit();
}

QString EstimateLineForm::valueLabel() const {
    return _oldGold ? QStringLiteral("ارزش") : QStringLiteral("جمع");
}

// --- reading the fields ------------------------------------------------------------------

std::optional<double> EstimateLineForm::moneyField(const QString &text) const {
    const std::optional<double> value = PersianHelper::lenientParse(text);
    if (!value)
        return std::nullopt;
    return _currency == Currency::Toman ? *value * Money::rialPerToman : *value;
}

QString EstimateLineForm::moneyText(double rial) const {
    return PersianHelper::toPersian(PersianHelper::groupedLatin(Money::shown(rial, _currency)));
}

std::optional<GoldPrice> EstimateLineForm::priceOf(const GoldPrice &original,
                                                   double quotedPurity) const {
    if (_original && !_priceEdited)
        return original;
    const std::optional<double> typed = moneyField(_price);
    if (!typed || !(*typed > 0))
        return std::nullopt;
    return GoldPrice::typed(*typed, quotedPurity);
}

std::optional<OldGoldInputs> EstimateLineForm::oldGoldInputs() const {
    OldGoldInputs in;
    in.description = _description.trimmed();
    const auto weight = PersianHelper::lenientParse(_weight);
    const auto purity = PersianHelper::lenientParse(_purity);
    if (!weight || !purity)
        return std::nullopt;
    in.weight = *weight;
    in.purity = *purity;
    in.deductionPercent = PersianHelper::lenientParse(_deduction).value_or(0);
    if (useMarketPrice()) {
        in.price = _market;
    } else {
        const GoldPrice original = _original && std::holds_alternative<OldGoldLine>(*_original) &&
                                           std::get<OldGoldLine>(*_original).inputs.price.source !=
                                               GoldPrice::Source::Market
                                       ? std::get<OldGoldLine>(*_original).inputs.price
                                       : GoldPrice{};
        // A line that was at the market price and is now typed takes the typed one.
        const bool keepsOriginal = original.isValid() && !_priceEdited;
        if (keepsOriginal) {
            in.price = original;
        } else {
            const std::optional<double> typed = moneyField(_price);
            if (!typed || !(*typed > 0))
                return std::nullopt;
            in.price = GoldPrice::typed(*typed);
        }
    }
    return in;
}

std::optional<NewPieceInputs> EstimateLineForm::newPieceInputs() const {
    if (!_original || _oldGold)
        return std::nullopt;
    const NewPieceInputs &was = std::get<NewPieceLine>(*_original).inputs;
    NewPieceInputs in;
    in.description = _description.trimmed();
    const auto weight = PersianHelper::lenientParse(_weight);
    const auto purity = PersianHelper::lenientParse(_purity);
    if (!weight || !purity)
        return std::nullopt;
    in.weight = *weight;
    in.purity = *purity;
    const std::optional<GoldPrice> price = priceOf(was.price, was.price.purity);
    if (!price)
        return std::nullopt;
    in.price = *price;
    in.wage.kind = _wageByAmount ? Wage::Kind::PerGram : Wage::Kind::Percent;
    if (!_wageEdited)
        in.wage.value = was.wage.value;
    else if (_wageByAmount)
        in.wage.value = moneyField(_wage).value_or(0);
    else
        in.wage.value = PersianHelper::parseSafe(_wage);
    in.profitPercent = PersianHelper::parseSafe(_profit);
    in.taxPercent = PersianHelper::parseSafe(_tax);
    return in;
}

QString EstimateLineForm::currentProblem() const {
    if (!_refusal.isEmpty())
        return _refusal;
    const auto weight = PersianHelper::lenientParse(_weight);
    if (!weight || !(*weight > 0))
        return QStringLiteral("وزن را وارد کنید.");
    const auto purity = PersianHelper::lenientParse(_purity);
    if (!purity || !(*purity > 0) || *purity > 1000)
        return QStringLiteral("عیار باید بیشتر از ۰ و حداکثر ۱۰۰۰ باشد.");
    if (_oldGold && PersianHelper::parseSafe(_deduction) > 100)
        return QStringLiteral("کسر باید بین ۰ تا ۱۰۰ درصد باشد.");
    const bool priced = _oldGold ? oldGoldInputs().has_value() : newPieceInputs().has_value();
    if (!priced)
        return QStringLiteral("نرخ هر گرم را وارد کنید.");
    const bool accepted = _oldGold ? OldGoldLine::accepts(*oldGoldInputs())
                                   : NewPieceLine::accepts(*newPieceInputs());
    if (!accepted)
        return QStringLiteral("مبلغ این ردیف از سقف برآورد (یک میلیون میلیارد ریال) بیشتر است.");
    return {};
}

QString EstimateLineForm::valueText() const {
    if (_oldGold) {
        const auto in = oldGoldInputs();
        if (!in || !OldGoldLine::accepts(*in))
            return dash();
        return Money::text(OldGoldLine::from(*in).shown(_currency).value, _currency);
    }
    const auto in = newPieceInputs();
    if (!in || !NewPieceLine::accepts(*in))
        return dash();
    return Money::text(NewPieceLine::from(*in).shown(_currency).total(), _currency);
}

bool EstimateLineForm::submit() {
    const auto refuse = [this](const QString &why) {
        _refusal = why;
        _shownProblem = true;
        emit formChanged();
        return false;
    };
    if (!_session)
        return refuse(QStringLiteral("این ردیف دیگر در برآورد نیست."));
    _refusal.clear();
    if (!currentProblem().isEmpty()) {
        _shownProblem = true;
        emit formChanged();
        return false;
    }
    Estimate::Edit edit = Estimate::Edit::InvalidLine;
    if (_oldGold && isNewLine())
        edit = _session->addOldGold(*oldGoldInputs());
    else if (_oldGold)
        edit = _session->replaceWithOldGold(*_index, *oldGoldInputs());
    else
        edit = _session->replaceWithNewPiece(*_index, *newPieceInputs());
    switch (edit) {
    case Estimate::Edit::Done:
        emit submitted();
        return true;
    case Estimate::Edit::OverLimit:
        return refuse(QStringLiteral("با این ردیف، جمع برآورد از سقف یک میلیون میلیارد ریال "
                                     "می\u200Cگذرد؛ چیزی تغییر نکرد."));
    case Estimate::Edit::NoSuchLine:
        return refuse(QStringLiteral("این ردیف دیگر در برآورد نیست."));
    case Estimate::Edit::InvalidLine:
        break;
    }
    return refuse(
        QStringLiteral("این ردیف با این مقادیر قیمت\u200Cگذاری نمی\u200Cشود؛ چیزی تغییر نکرد."));
}
