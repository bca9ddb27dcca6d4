#include "estimate/price_estimate_pdf.h"

#include "estimate/page_writer.h"
#include "estimate/price_time_text.h"

namespace {
QList<PageRow> rows(const QList<PriceEstimateLine> &lines) {
    QList<PageRow> rows;
    for (const PriceEstimateLine &line : lines)
        rows.append({line.label, line.value});
    return rows;
}
} // namespace

QString PriceEstimatePdf::title() {
    return QStringLiteral("برآورد قیمت طلا");
}

QString PriceEstimatePdf::warningTitle() {
    return QStringLiteral("هشدار مهم قیمت");
}

QString PriceEstimatePdf::warningText() {
    return QStringLiteral(
        "قیمتهای نمایش داده شده در این اپلیکیشن قیمت رسمی، نهایی یا تثبیت شده بازار نیستند. این "
        "نرخها صرفاً به عنوان مرجع کمکی ارائه میشوند. کاربران موظفند پیش از انجام هرگونه تراکنش "
        "قطعی، قیمتها را از منابع معتمد و رسمی خود تایید نمایند.");
}

QString PriceEstimatePdf::dateTimeText(const QDateTime &when) {
    return PriceTimeText::jalaliDateText(when.date()) + QStringLiteral(" ساعت ") +
           PriceTimeText::clockText(when.time());
}

QString PriceEstimatePdf::defaultFileName(const QDateTime &when) {
    // "/" and ":" cannot be in a file name (":" on Windows and the disks it formats); the
    // parts are joined with "-" instead.
    return title() + QLatin1Char(' ') +
           PriceTimeText::jalaliDateText(when.date()).replace(QLatin1Char('/'), QLatin1Char('-')) +
           QLatin1Char(' ') +
           PriceTimeText::clockText(when.time()).replace(QLatin1Char(':'), QLatin1Char('-')) +
           QStringLiteral(".pdf");
}

PageDocument PriceEstimatePdf::document(const PriceEstimate &estimate, const QDateTime &madeAt) {
    PageDocument page;
    page.title = title();
    page.header.append(PageTitle{title(), {dateTimeText(madeAt)}, {}});
    page.body.append(PageRows{rows(estimate.inputLines())});
    QList<PageRow> results = rows(estimate.resultLines());
    const PageRow total = results.takeLast();
    page.body.append(PageTotals{results, total, {}});
    page.body.append(PageParagraph{estimate.basisLine()});
    if (!estimate.priceTimeLine().isEmpty())
        page.body.append(PageParagraph{estimate.priceTimeLine()});
    page.foot.append(PageWarning{warningTitle(), warningText()});
    page.pageLabel = PageWriter::pageLabel;
    return page;
}

bool PriceEstimatePdf::write(const QString &path, const PriceEstimate &estimate,
                             const QDateTime &madeAt, PageFormat format) {
    return PageWriter::write(path, document(estimate, madeAt), format);
}

bool PriceEstimatePdf::write(QIODevice &out, const PriceEstimate &estimate, const QDateTime &madeAt,
                             PageFormat format) {
    return PageWriter::write(out, document(estimate, madeAt), format);
}
