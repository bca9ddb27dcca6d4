#include "estimate/price_estimate.h"

#include "estimate/form_labels.h"
#include "estimate/number_text.h"
#include "utils/persian_helper.h"

namespace {
const QChar rightToLeftMark(0x200F);

// A typed value with its unit; typed digits are shown in Persian like everything else.
QString valueText(const QString &typed, const QString &unit) {
    const QString value = PersianHelper::toPersian(typed.trimmed());
    return unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
}
} // namespace

PriceEstimateResults PriceEstimateResults::from(const PriceBreakdown &breakdown, bool isToman,
                                                const QString &basisLine) {
    return {moneyText(breakdown.laborPerGram, isToman),    moneyText(breakdown.taxPerGram, isToman),
            moneyText(breakdown.totalWithoutTax, isToman), moneyText(breakdown.totalTax, isToman),
            moneyText(breakdown.totalWithTax, isToman),    basisLine};
}

PriceEstimate::PriceEstimate(PriceEstimateInputs inputs, PriceEstimateResults results)
    : _inputs(std::move(inputs))
    , _results(std::move(results)) {}

QList<PriceEstimateLine> PriceEstimate::inputLines() const {
    const PriceEstimateInputs &in = _inputs;
    const QString unit = unitWord(in.isToman);
    const QString percent = FormLabels::percentUnit();
    const struct {
        QString label;
        const QString &typed;
        QString unit;
    } fields[] = {
        {FormLabels::price(), in.price, unit},
        {FormLabels::weight(), in.weight, FormLabels::gramUnit()},
        {FormLabels::purity(), in.purity, {}},
        {FormLabels::profit(), in.profit, percent},
        {wageLabel(in.isWageByAmount, in.isToman), in.wage, in.isWageByAmount ? unit : percent},
        {FormLabels::tax(), in.tax, percent},
    };
    QList<PriceEstimateLine> lines;
    for (const auto &field : fields) {
        if (!field.typed.trimmed().isEmpty())
            lines.append({field.label, valueText(field.typed, field.unit)});
    }
    return lines;
}

QList<PriceEstimateLine> PriceEstimate::resultLines() const {
    return {
        {FormLabels::laborPerGram(), _results.laborPerGram},
        {FormLabels::taxPerGram(), _results.taxPerGram},
        {FormLabels::totalWithoutTax(), _results.totalWithoutTax},
        {FormLabels::totalTax(), _results.totalTax},
        {FormLabels::totalWithTax(), _results.totalWithTax},
    };
}

QString PriceEstimate::clipboardText() const {
    QStringList lines;
    for (const PriceEstimateLine &line : inputLines() + resultLines())
        lines.append(rightToLeftMark + line.text());
    lines.append(rightToLeftMark + _results.basis);
    if (!_inputs.priceTime.isEmpty())
        lines.append(rightToLeftMark + _inputs.priceTime);
    return lines.join(QLatin1Char('\n'));
}
