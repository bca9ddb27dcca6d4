#include "estimate/printed_estimate.h"

#include "estimate/amount_words.h"
#include "estimate/gold_units.h"
#include "estimate/number_text.h"
#include "estimate/price_time_text.h"
#include "utils/persian_helper.h"

#include <QLocale>
#include <QVariantMap>

namespace {
const QChar rightToLeftMark(0x200F);
const QString separator = QStringLiteral("، ");

QString shortestDecimal(double x) {
    return QString::number(x + 0.0, 'f', QLocale::FloatingPointShortest); // -0 reads as 0
}

QString kindText(bool oldGold) {
    return oldGold ? QStringLiteral("طلای کهنه") : QStringLiteral("طلای نو");
}

// What the jeweller typed, on one line (each line of the copy is led by its own mark), with
// Persian digits like every other text of the page.
QString typedText(const QString &text) {
    return PersianHelper::toPersian(text.simplified());
}

QString titleOf(const QString &description, const QString &kind) {
    const QString title = typedText(description);
    return title.isEmpty() ? kind : title;
}

QString withPercent(const QString &label, double percent) {
    return label + QStringLiteral(" (") + PrintedEstimate::percentText(percent) + QLatin1Char(')');
}

PrintedLine printedLine(const NewPieceLine &line, Currency currency, const PrintOptions &options) {
    const NewPieceInputs &in = line.inputs;
    const NewPieceFigures shown = line.shown(currency);
    const auto money = [currency](qint64 amount) { return Money::text(amount, currency); };
    const QString wageLabel = in.wage.kind == Wage::Kind::Percent
                                  ? withPercent(QStringLiteral("اجرت"), in.wage.value)
                                  : QStringLiteral("اجرت (هر گرم ") +
                                        money(Money::shown(in.wage.value, currency)) +
                                        QLatin1Char(')');
    PrintedLine printed;
    printed.kind = kindText(false);
    printed.title = titleOf(in.description, printed.kind);
    printed.rows = {
        {QStringLiteral("وزن"), PrintedEstimate::weightText(in.weight, options.showMesghal)},
        {QStringLiteral("عیار"), purityText(in.purity)},
        {PrintedEstimate::priceLabel(in.price),
         PrintedEstimate::priceText(in.price, currency, options.zone)},
        {QStringLiteral("ارزش طلا"), money(shown.goldValue)},
        {wageLabel, money(shown.wage)},
        {withPercent(QStringLiteral("سود"), in.profitPercent), money(shown.profit)},
        {withPercent(QStringLiteral("مالیات"), in.taxPercent), money(shown.tax)},
    };
    printed.total = {QStringLiteral("جمع"), money(shown.total())};
    return printed;
}

PrintedLine printedLine(const OldGoldLine &line, Currency currency, const PrintOptions &options) {
    const OldGoldInputs &in = line.inputs;
    PrintedLine printed;
    printed.kind = kindText(true);
    printed.title = titleOf(in.description, printed.kind);
    printed.isOldGold = true;
    printed.rows = {
        {QStringLiteral("وزن"), PrintedEstimate::weightText(in.weight, options.showMesghal)},
        {QStringLiteral("عیار"), purityText(in.purity)},
        {PrintedEstimate::priceLabel(in.price),
         PrintedEstimate::priceText(in.price, currency, options.zone)},
    };
    if (in.deductionPercent > 0)
        printed.rows.append(
            {QStringLiteral("کسر"), PrintedEstimate::percentText(in.deductionPercent)});
    printed.total = {QStringLiteral("ارزش"), Money::text(line.shown(currency).value, currency)};
    return printed;
}
} // namespace

QString PrintedLine::heading() const {
    const QString lead = number + QStringLiteral(". ");
    if (title == kind)
        return lead + kind;
    return lead + title + QStringLiteral(" (") + kind + QLatin1Char(')');
}

PrintedEstimate PrintedEstimate::of(const Estimate &estimate, const PrintOptions &given) {
    PrintOptions options = given;
    options.showMesghal = given.showMesghal || estimate.showsMesghal();
    const Currency currency = estimate.currency();
    PrintedEstimate page;
    page.title = QStringLiteral("برآورد قیمت طلا");
    const ShopDetails &shop = estimate.shop();
    page.shopName = typedText(shop.name);
    page.shopAddress = typedText(shop.address);
    page.shopPhone = typedText(shop.phone);
    page.logoPath = shop.logoPath;

    if (estimate.number())
        page.details.append({QStringLiteral("شماره برآورد"),
                             PersianHelper::toPersian(QString::number(*estimate.number()))});
    if (estimate.createdAt().isValid())
        page.details.append(
            {QStringLiteral("تاریخ"), dateTimeText(estimate.createdAt(), options.zone)});
    if (const QString name = typedText(estimate.customer().name); !name.isEmpty())
        page.details.append({QStringLiteral("نام مشتری"), name});
    if (const QString phone = typedText(estimate.customer().phone); !phone.isEmpty())
        page.details.append({QStringLiteral("تلفن مشتری"), phone});

    for (const EstimateLine &line : estimate.lines()) {
        PrintedLine printed =
            std::visit([&](const auto &l) { return printedLine(l, currency, options); }, line);
        printed.number = PersianHelper::toPersian(QString::number(page.lines.size() + 1));
        page.lines.append(std::move(printed));
    }

    const EstimateTotals totals = estimate.totals();
    if (estimate.newPieceCount() > 0) {
        page.totals.append({QStringLiteral("جمع خرید"), Money::text(totals.newPieces, currency)});
        page.totals.append({QStringLiteral("جمع مالیات"), Money::text(totals.tax, currency)});
    }
    if (estimate.oldGoldCount() > 0)
        page.totals.append(
            {QStringLiteral("جمع طلای کهنه"), Money::text(totals.oldGold, currency)});
    page.customerPays = totals.customerPays();
    const qint64 amount = totals.customerPays() ? totals.due() : -totals.due();
    page.due = {dueLabel(page.customerPays), Money::text(amount, currency)};
    // The estimate keeps its totals within what words can name.
    page.amountInWords = AmountWords::amountText(amount, currency).value_or(QString());
    page.notice = QStringLiteral("برآورد قیمت؛ فاکتور رسمی نیست");
    if (options.printedAt.isValid())
        page.printedAt =
            QStringLiteral("زمان چاپ: ") + dateTimeText(options.printedAt, options.zone);
    return page;
}

QString PrintedEstimate::plainText() const {
    QList<QStringList> sections;
    QStringList header{title};
    for (const QString &text : {shopName, shopAddress})
        if (!text.isEmpty())
            header.append(text);
    if (!shopPhone.isEmpty())
        header.append(QStringLiteral("تلفن: ") + shopPhone);
    for (const PrintedRow &row : details)
        header.append(row.text());
    sections.append(header);
    for (const PrintedLine &line : lines) {
        QStringList section{line.heading()};
        for (const PrintedRow &row : line.rows)
            section.append(row.text());
        section.append(line.total.text());
        sections.append(section);
    }
    QStringList foot;
    for (const PrintedRow &row : totals)
        foot.append(row.text());
    foot.append(due.text());
    if (!amountInWords.isEmpty())
        foot.append(amountInWords);
    foot.append(notice);
    if (!printedAt.isEmpty())
        foot.append(printedAt);
    sections.append(foot);

    QStringList out;
    for (const QStringList &section : sections) {
        if (!out.isEmpty())
            out.append(QString());
        for (const QString &text : section)
            out.append(rightToLeftMark + text);
    }
    return out.join(QLatin1Char('\n'));
}

QString PrintedEstimate::weightText(double grams, bool showMesghal) {
    QString text = PersianHelper::toPersian(shortestDecimal(grams)) + QStringLiteral(" گرم");
    if (showMesghal)
        text +=
            QStringLiteral(" (") +
            PersianHelper::toPersian(QString::number(GoldUnits::mesghalFromGrams(grams), 'f', 3)) +
            QStringLiteral(" مثقال)");
    return text;
}

QString PrintedEstimate::percentText(double percent) {
    return PersianHelper::toPersian(shortestDecimal(percent)) + QStringLiteral(" %");
}

QVariantList PrintedRow::toVariantList(const QList<PrintedRow> &rows) {
    QVariantList list;
    for (const PrintedRow &row : rows)
        list.append(QVariantMap{{QStringLiteral("label"), row.label},
                                {QStringLiteral("value"), row.value}});
    return list;
}

QString PrintedEstimate::dateTimeText(const QDateTime &when, const QTimeZone &zone) {
    const QDateTime local = when.toTimeZone(zone);
    return PriceTimeText::jalaliDateText(local.date()) + QStringLiteral(" ساعت ") +
           PriceTimeText::clockText(local.time());
}

QString PrintedEstimate::dueLabel(bool customerPays) {
    return customerPays ? QStringLiteral("مبلغ قابل پرداخت")
                        : QStringLiteral("مبلغ قابل پرداخت به مشتری");
}

QString PrintedEstimate::priceLabel(const GoldPrice &price) {
    if (price.purity == GoldUnits::gram18Purity)
        return QStringLiteral("نرخ هر گرم طلای ۱۸ عیار");
    return QStringLiteral("نرخ هر گرم طلای عیار ") + purityText(price.purity);
}

QString PrintedEstimate::priceText(const GoldPrice &price, Currency currency,
                                   const QTimeZone &zone) {
    QString source;
    switch (price.source) {
    case GoldPrice::Source::Market:
        source = QStringLiteral("قیمت بازار");
        if (price.setAt.isValid())
            source += QLatin1Char(' ') + PrintedEstimate::dateTimeText(price.setAt, zone);
        break;
    case GoldPrice::Source::Mazaneh:
        source = QStringLiteral("از مظنه ") +
                 Money::text(Money::shown(price.mazaneh, currency), currency);
        break;
    case GoldPrice::Source::Typed:
        source = QStringLiteral("قیمت وارد شده");
        break;
    }
    return Money::text(Money::shown(price.rialPerGram, currency), currency) + separator + source;
}
