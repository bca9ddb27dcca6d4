#include "estimate/price_estimate.h"

#include "estimate/number_text.h"
#include "utils/persian_helper.h"

namespace {
const QString percent = QStringLiteral("%");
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
    const struct {
        QString label;
        const QString &typed;
        QString unit;
    } fields[] = {
        {QStringLiteral("فی طلا"), in.price, unit},
        {QStringLiteral("وزن طلا"), in.weight, QStringLiteral("گرم")},
        {QStringLiteral("عیار (خلوص طلا)"), in.purity, {}},
        {QStringLiteral("درصد تکفروشی"), in.profit, percent},
        {wageLabel(in.isWageByAmount, in.isToman), in.wage, in.isWageByAmount ? unit : percent},
        {QStringLiteral("مالیات"), in.tax, percent},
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
        {QStringLiteral("اجرت هر گرم"), _results.laborPerGram},
        {QStringLiteral("مالیات ۱ گرم"), _results.taxPerGram},
        {QStringLiteral("ارزش کل بدون مالیات"), _results.totalWithoutTax},
        {QStringLiteral("کل مالیات"), _results.totalTax},
        {QStringLiteral("ارزش کل با مالیات"), _results.totalWithTax},
    };
}

QString PriceEstimate::clipboardText() const {
    QStringList lines;
    for (const PriceEstimateLine &line : inputLines() + resultLines())
        lines.append(rightToLeftMark + line.text());
    lines.append(rightToLeftMark + _results.basis);
    return lines.join(QLatin1Char('\n'));
}
