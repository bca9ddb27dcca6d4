#include "estimate/estimate_pages.h"

#include "estimate/money.h"
#include "estimate/page_writer.h"
#include "estimate/price_time_text.h"
#include "platform/debug_log.h"

#include <QImageReader>
#include <QRegularExpression>

namespace {
// The largest logo worth embedding: the page draws it at most 16 mm tall, about 190 pixels at
// a printer's 300 dpi, and up to three times as wide.
const QSize logoPixels(720, 240);

const QString numberLabel = QStringLiteral("شماره برآورد");

// A value that is an amount of money as the estimate prints one ("۱۳۱,۲۴۰,۰۰۰ ریال"): it goes
// with the figures that add up to the line's total; the rest (weight, purity, price, deduction)
// is what the line was priced from.
bool isAmount(const QString &value) {
    static const QRegularExpression amount(
        QStringLiteral("^[۰-۹][۰-۹,]* (%1|%2)$")
            .arg(Money::unitWord(Currency::Rial), Money::unitWord(Currency::Toman)));
    return amount.match(value).hasMatch();
}

PageEntry entryOf(const PrintedLine &line) {
    PageEntry entry;
    entry.heading = line.heading();
    for (const PrintedRow &row : line.rows)
        (isAmount(row.value) ? entry.amounts : entry.facts).append({row.label, row.value});
    entry.total = {line.total.label, line.total.value};
    return entry;
}

// A number of several groups (a phone number, "۰۹۱۲ ۱۲۳ ۴۵۶۷") set left to right: in a right
// to left line its groups would otherwise stand in reverse order, "۴۵۶۷ ۱۲۳ ۰۹۱۲".
QString inReadingOrder(const QString &value) {
    static const QRegularExpression groups(QStringLiteral("^[+(]?\\d+(?:[-() ]+\\d+)+\\)?$"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    if (!groups.match(value).hasMatch())
        return value;
    return QChar(0x2066) + value + QChar(0x2069); // left-to-right isolate … pop isolate
}

QList<PageRow> pageRows(const QList<PrintedRow> &rows) {
    QList<PageRow> out;
    for (const PrintedRow &row : rows)
        out.append({row.label, inReadingOrder(row.value)});
    return out;
}

// Characters Windows, its disks or a shell's path refuse in a name, and control characters.
QString safeName(QString name) {
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F]"));
    return name.replace(refused, QStringLiteral("-")).simplified();
}

bool fail(QString *error, const QString &why) {
    DebugLog::write(QStringLiteral("estimate page not written: ") + why);
    if (error)
        *error = QStringLiteral("ساخت فایل PDF برآورد انجام نشد");
    return false;
}
} // namespace

QImage EstimatePages::logo(const QString &path) {
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // A drawing is drawn at the size it is shown at; a picture is only ever made smaller.
    const bool drawing = reader.format() == "svg" || reader.format() == "svgz";
    if (size.isValid() &&
        (drawing || size.width() > logoPixels.width() || size.height() > logoPixels.height()))
        reader.setScaledSize(size.scaled(logoPixels, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return {};
    return image;
}

PageDocument EstimatePages::document(const PrintedEstimate &printed, PageFormat format) {
    PageDocument page;
    page.title = printed.title;
    const bool named = !printed.shopName.isEmpty();
    PageTitle top{named ? printed.shopName : printed.title, {}, logo(printed.logoPath)};
    if (!printed.shopAddress.isEmpty())
        top.lines.append(printed.shopAddress);
    if (!printed.shopPhone.isEmpty())
        top.lines.append(QStringLiteral("تلفن: ") + inReadingOrder(printed.shopPhone));
    page.header.append(top);

    if (named)
        page.body.append(PageHeading{printed.title});
    if (!printed.details.isEmpty())
        page.body.append(PageRows{pageRows(printed.details), 2});
    for (const PrintedLine &line : printed.lines)
        page.body.append(entryOf(line));
    page.body.append(PageTotals{pageRows(printed.totals),
                                {printed.due.label, printed.due.value},
                                printed.amountInWords,
                                true});

    page.foot.append(PageWarning{printed.notice, {}});
    if (!printed.printedAt.isEmpty())
        page.foot.append(PageFooter{printed.printedAt});
    if (format == PageFormat::A5)
        page.pageLabel = PageWriter::pageLabel;
    return page;
}

bool EstimatePages::write(QIODevice &out, const PrintedEstimate &printed, PageFormat format,
                          QString *error) {
    QString why;
    if (!PageWriter::write(out, document(printed, format), format, &why))
        return fail(error, why);
    return true;
}

bool EstimatePages::write(const QString &path, const PrintedEstimate &printed, PageFormat format,
                          QString *error) {
    QString why;
    if (!PageWriter::write(path, document(printed, format), format, &why))
        return fail(error, why);
    return true;
}

QString EstimatePages::fileName(const PrintedEstimate &printed, const QDateTime &when,
                                PageFormat format) {
    QStringList parts{QStringLiteral("برآورد")};
    QString number;
    for (const PrintedRow &row : printed.details) {
        if (row.label == numberLabel)
            number = row.value;
    }
    if (!number.isEmpty())
        parts.append(number);
    // "/" and ":" are not in a name on every disk: the date's and the time's parts go with "-".
    parts.append(
        PriceTimeText::jalaliDateText(when.date()).replace(QLatin1Char('/'), QLatin1Char('-')));
    // Without a number, the minute tells one estimate of the day from another.
    if (number.isEmpty())
        parts.append(
            PriceTimeText::clockText(when.time()).replace(QLatin1Char(':'), QLatin1Char('-')));
    switch (format) {
    case PageFormat::A5:
        break;
    case PageFormat::Receipt80:
        parts.append(QStringLiteral("رسید ۸۰ میلی\u200Cمتری"));
        break;
    case PageFormat::Receipt58:
        parts.append(QStringLiteral("رسید ۵۸ میلی\u200Cمتری"));
        break;
    }
    return safeName(parts.join(QLatin1Char(' '))) + QStringLiteral(".pdf");
}
