#include "estimate/price_estimate_pdf.h"

#include "estimate/price_time_text.h"
#include "utils/persian_helper.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

namespace {
const QString family = QStringLiteral("Vazirmatn");
constexpr int dpi = 300;
constexpr qreal marginMm = 12;

// Printed on white paper: the light theme's colours, and the about screen's warning box.
const QColor ink(0x1A, 0x1A, 0x1A);
const QColor faded(0x66, 0x66, 0x66);
const QColor divider(0xDD, 0xDD, 0xDD);
const QColor primary(0x00, 0x64, 0x00);
const QColor primaryTint(0x00, 0x64, 0x00, 0x14);
const QColor warningFill(0xFF, 0xF9, 0xE6);
const QColor warningBorder(0xFF, 0xD7, 0x00);
const QColor warningInk(0x85, 0x64, 0x04);

qreal mm(qreal millimetres) {
    return millimetres * dpi / 25.4;
}

QFont font(qreal points, QFont::Weight weight = QFont::Normal) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setWeight(weight);
    return f;
}

// Lays `text` out right to left in `width`, wrapping at words, each line `lineHeight` times
// the font's height; draws it with its top at `top` when a painter is given. Returns the
// height it takes.
qreal paragraph(QPainter *painter, const QPaintDevice *device, const QString &text, const QFont &f,
                const QColor &colour, qreal left, qreal top, qreal width,
                Qt::Alignment alignment = Qt::AlignRight, qreal lineHeight = 1.0) {
    QTextLayout layout(text, f, device);
    QTextOption option(alignment);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal step = QFontMetricsF(f, device).height() * lineHeight;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y + (step - line.height()) / 2));
        y += step;
    }
    layout.endLayout();
    if (painter) {
        painter->setPen(colour);
        layout.draw(painter, QPointF(left, top));
    }
    return y;
}

class Page {
public:
    Page(QPainter &painter, qreal width, qreal height)
        : _p(painter)
        , _width(width)
        , _height(height) {}

    void paint(const PriceEstimate &estimate, const QDateTime &madeAt) {
        text(PriceEstimatePdf::title(), font(18, QFont::Black), primary);
        text(PriceEstimatePdf::dateTimeText(madeAt), font(9.5), faded);
        _y += mm(3);
        rule(primary, mm(0.5));
        _y += mm(2);

        for (const PriceEstimateLine &line : estimate.inputLines())
            row(line);
        _y += mm(4);
        const QList<PriceEstimateLine> results = estimate.resultLines();
        for (qsizetype i = 0; i + 1 < results.size(); ++i)
            row(results.at(i));
        _y += mm(4);
        total(results.constLast());
        _y += mm(2);
        text(estimate.basisLine(), font(9), faded);
        warning();
    }

private:
    const QPaintDevice *device() const { return _p.device(); }

    void text(const QString &s, const QFont &f, const QColor &colour,
              Qt::Alignment alignment = Qt::AlignRight, qreal inset = 0) {
        _y += paragraph(&_p, device(), s, f, colour, inset, _y, _width - 2 * inset, alignment);
    }

    void rule(const QColor &colour, qreal thickness) {
        _p.fillRect(QRectF(0, _y, _width, thickness), colour);
        _y += thickness;
    }

    // A label at the right and its value at the left, as the results panel sets them.
    void row(const PriceEstimateLine &line) {
        const qreal height = mm(7);
        const QFont labelFont = font(10);
        const QFont valueFont = font(10, QFont::Bold);
        const qreal labelHeight =
            paragraph(nullptr, device(), line.label, labelFont, faded, 0, 0, _width);
        const qreal valueHeight =
            paragraph(nullptr, device(), line.value, valueFont, ink, 0, 0, _width);
        paragraph(&_p, device(), line.label, labelFont, faded, _width * 0.4,
                  _y + (height - labelHeight) / 2, _width * 0.6);
        paragraph(&_p, device(), line.value, valueFont, ink, 0, _y + (height - valueHeight) / 2,
                  _width * 0.6, Qt::AlignLeft);
        _y += height;
        rule(divider, mm(0.2));
    }

    void total(const PriceEstimateLine &line) {
        const qreal pad = mm(4);
        const QFont labelFont = font(11, QFont::Bold);
        const QFont valueFont = font(22, QFont::Black);
        const qreal inner = _width - 2 * pad;
        const qreal height =
            pad + paragraph(nullptr, device(), line.label, labelFont, primary, 0, 0, inner) +
            paragraph(nullptr, device(), line.value, valueFont, primary, 0, 0, inner) + pad;
        QPainterPath box;
        box.addRoundedRect(QRectF(0, _y, _width, height), mm(3), mm(3));
        _p.fillPath(box, primaryTint);
        _y += pad;
        text(line.label, labelFont, primary, Qt::AlignRight, pad);
        text(line.value, valueFont, primary, Qt::AlignRight, pad);
        _y += pad;
    }

    // The about screen's warning box, at the foot of the page.
    void warning() {
        const qreal pad = mm(4);
        const qreal inner = _width - 2 * pad;
        const QFont titleFont = font(10, QFont::Bold);
        const QFont bodyFont = font(8.5);
        QColor body = warningInk;
        body.setAlphaF(0.9);
        const qreal titleHeight = paragraph(nullptr, device(), PriceEstimatePdf::warningTitle(),
                                            titleFont, warningInk, 0, 0, inner);
        const qreal bodyHeight = paragraph(nullptr, device(), PriceEstimatePdf::warningText(),
                                           bodyFont, body, 0, 0, inner, Qt::AlignRight, 1.5);
        const qreal height = pad + titleHeight + mm(1) + bodyHeight + pad;
        const qreal top = std::max(_y + mm(6), _height - height);
        QPainterPath box;
        box.addRoundedRect(QRectF(0, top, _width, height), mm(3), mm(3));
        _p.fillPath(box, warningFill);
        _p.strokePath(box, QPen(warningBorder, mm(0.35)));
        paragraph(&_p, device(), PriceEstimatePdf::warningTitle(), titleFont, warningInk, pad,
                  top + pad, inner);
        paragraph(&_p, device(), PriceEstimatePdf::warningText(), bodyFont, body, pad,
                  top + pad + titleHeight + mm(1), inner, Qt::AlignRight, 1.5);
        _y = top + height;
    }

    QPainter &_p;
    qreal _width;
    qreal _height;
    qreal _y = 0;
};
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

QString PriceEstimatePdf::defaultFileName(const QDate &date) {
    // "/" cannot be in a file name; the date's parts are joined with "-" instead.
    return title() + QLatin1Char(' ') +
           PriceTimeText::jalaliDateText(date).replace(QLatin1Char('/'), QLatin1Char('-')) +
           QStringLiteral(".pdf");
}

bool PriceEstimatePdf::write(const QString &path, const PriceEstimate &estimate,
                             const QDateTime &madeAt) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait,
                                         QMarginsF(marginMm, marginMm, marginMm, marginMm),
                                         QPageLayout::Millimeter));
        writer.setResolution(dpi);
        writer.setTitle(title());
        writer.setCreator(QStringLiteral("Tavlo"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return false;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setLayoutDirection(Qt::RightToLeft);
        const QRect area = writer.pageLayout().paintRectPixels(dpi);
        Page(painter, area.width(), area.height()).paint(estimate, madeAt);
        if (!painter.end()) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}
