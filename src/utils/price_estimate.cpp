#include "utils/price_estimate.h"

#include "utils/number_text.h"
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
    : m_inputs(std::move(inputs))
    , m_results(std::move(results)) {}

QList<PriceEstimateLine> PriceEstimate::inputLines() const {
    const PriceEstimateInputs &in = m_inputs;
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
        {QStringLiteral("اجرت هر گرم"), m_results.laborPerGram},
        {QStringLiteral("مالیات ۱ گرم"), m_results.taxPerGram},
        {QStringLiteral("ارزش کل بدون مالیات"), m_results.totalWithoutTax},
        {QStringLiteral("کل مالیات"), m_results.totalTax},
        {QStringLiteral("ارزش کل با مالیات"), m_results.totalWithTax},
    };
}

QString PriceEstimate::clipboardText() const {
    QStringList lines;
    for (const PriceEstimateLine &line : inputLines() + resultLines())
        lines.append(rightToLeftMark + line.text());
    lines.append(rightToLeftMark + m_results.basis);
    if (!m_inputs.priceTime.isEmpty())
        lines.append(rightToLeftMark + m_inputs.priceTime);
    return lines.join(QLatin1Char('\n'));
}
