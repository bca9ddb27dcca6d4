#include "estimate/cairo_page_renderer.h"

#include "estimate/pango_text.h"

#include <QFile>
#include <QIODevice>
#include <cmath>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <functional>
#include <optional>
#include <vector>

#include <cairo-pdf.h>
#include <pango/pangofc-fontmap.h>

namespace {
constexpr qreal pointsPerMm = 72 / 25.4;

qreal mm(qreal millimetres) {
    return millimetres * pointsPerMm;
}

// A sheet's size and the scale of its type and spacing, relative to the A5 sheet's.
struct Sheet {
    qreal width = 0;
    qreal height = 0;    // 0: as tall as its content
    qreal side = 0;      // left and right margin
    qreal top = 0;       // top and bottom margin
    qreal scale = 1;     // of spacing
    qreal textScale = 1; // of type
    qreal minPoints = 0; // the smallest type it prints
    bool colour = true;
};

Sheet sheetFor(PageFormat format) {
    switch (format) {
    case PageFormat::A5:
        return {mm(148), mm(210), mm(12), mm(12), 1, 1, 0, true};
    // Receipt printers print 72 mm of an 80 mm roll and 48 mm of a 58 mm one, at 203 dpi:
    // below 8 points a Persian letter's dots run together, so text stays at 8 points on both
    // rolls (7 for the smallest lines) and the narrower roll only wraps more.
    case PageFormat::Receipt80:
        return {mm(80), 0, mm(4), mm(4), 0.8, 0.8, 7, false};
    case PageFormat::Receipt58:
        return {mm(58), 0, mm(5), mm(4), 0.62, 0.8, 7, false};
    }
    return {};
}

// On white paper the light theme's colours and the about screen's warning box; on a
// thermal roll black only.
struct Palette {
    QColor ink, faded, divider, primary, tint, warningFill, warningBorder, warningInk, warningBody;
};

Palette paletteFor(const Sheet &sheet) {
    if (!sheet.colour) {
        const QColor black(Qt::black);
        return {black, black, black, black, Qt::transparent, Qt::transparent, black, black, black};
    }
    QColor body(0x85, 0x64, 0x04);
    body.setAlphaF(0.9);
    return {QColor(0x1A, 0x1A, 0x1A), QColor(0x66, 0x66, 0x66),       QColor(0xDD, 0xDD, 0xDD),
            QColor(0x00, 0x64, 0x00), QColor(0x00, 0x64, 0x00, 0x14), QColor(0xFF, 0xF9, 0xE6),
            QColor(0xFF, 0xD7, 0x00), QColor(0x85, 0x64, 0x04),       body};
}

void setColour(cairo_t *cr, const QColor &c) {
    cairo_set_source_rgba(cr, c.redF(), c.greenF(), c.blueF(), c.alphaF());
}

void roundedRect(cairo_t *cr, qreal x, qreal y, qreal w, qreal h, qreal r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Where a piece is drawn, and whether its content goes in the structure tree (a header or a
// table's headings repeated on a later sheet stay out of it, so they are read once).
struct Painter {
    cairo_t *cr = nullptr;
    qreal left = 0;
    qreal width = 0;
    bool tagged = true;
};

// A structure element around what is drawn while it lives.
class Tag {
public:
    Tag(const Painter &painter, const char *name)
        : _cr(painter.tagged ? painter.cr : nullptr)
        , _name(name) {
        if (_cr)
            cairo_tag_begin(_cr, _name, "");
    }
    ~Tag() {
        if (_cr)
            cairo_tag_end(_cr, _name);
    }
    Tag(const Tag &) = delete;
    Tag &operator=(const Tag &) = delete;

private:
    cairo_t *_cr;
    const char *_name;
};

// A part of a block that stays on one sheet: its height and how to draw it from a top.
struct Piece {
    qreal height = 0;
    qreal gapAfter = 0; // to the next piece of the same block
    std::function<void(const Painter &, qreal top)> paint;
};

struct LaidBlock {
    std::vector<Piece> pieces;
    const char *container = nullptr; // the structure element around its pieces, per sheet
    std::optional<Piece> repeat;     // drawn first where the block goes on over a sheet
    qreal gapAfter = 0;
    bool keepTogether = false; // starts a new sheet rather than split, where a sheet holds it
};

// How a row is set: its type, its least height, and whether it is a sum (its label in bold,
// its value in the primary colour).
struct RowLook {
    qreal points = 10;
    qreal height = 7; // mm
    bool strong = false;
};

// Turns blocks into pieces for a sheet's width, laying every text out once.
class Layout {
public:
    Layout(PangoContext *context, const Sheet &sheet)
        : _context(context)
        , _sheet(sheet)
        , _palette(paletteFor(sheet))
        , _width(sheet.width - 2 * sheet.side) {}

    qreal s(qreal millimetres) const { return mm(millimetres) * _sheet.scale; }
    TextStyle style(qreal points, PangoWeight weight, const QColor &colour,
                    PangoAlignment alignment = PANGO_ALIGN_RIGHT) const {
        return {std::max(points * _sheet.textScale, _sheet.minPoints), weight, colour, alignment,
                0};
    }
    bool onSheet() const { return _sheet.height > 0; }
    std::shared_ptr<PangoText> text(const QString &s, const TextStyle &style, qreal width) const {
        return std::make_shared<PangoText>(_context, s, style, width);
    }

    LaidBlock lay(const PageBlock &block) const {
        return std::visit([this](const auto &b) { return layBlock(b); }, block);
    }

    const Palette &palette() const { return _palette; }
    qreal width() const { return _width; }

private:
    LaidBlock layBlock(const PageTitle &title) const {
        // On a sheet the logo stands at the far side of the text; on a roll, too narrow for
        // both, it is centred above the text, which is centred too, as receipts are headed.
        const bool besides = onSheet();
        const PangoAlignment align = besides ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_CENTER;
        qreal textWidth = _width;
        std::shared_ptr<cairo_surface_t> logo;
        qreal logoWidth = 0;
        qreal logoHeight = 0;
        if (!title.logo.isNull()) {
            logo = imageSurface(title.logo, _sheet.colour);
            logoHeight = s(16);
            logoWidth = logoHeight * title.logo.width() / title.logo.height();
            const qreal widest = besides ? _width / 3 : _width * 2 / 3;
            if (logoWidth > widest) {
                logoWidth = widest;
                logoHeight = logoWidth * title.logo.height() / title.logo.width();
            }
            if (besides)
                textWidth -= logoWidth + s(3);
        }
        const qreal logoGap = logo && !besides ? s(2) : 0;
        auto heading =
            text(title.text, style(18, PANGO_WEIGHT_HEAVY, _palette.primary, align), textWidth);
        std::vector<std::shared_ptr<PangoText>> lines;
        qreal textHeight = heading->height();
        for (const QString &line : title.lines) {
            lines.push_back(
                text(line, style(9.5, PANGO_WEIGHT_NORMAL, _palette.faded, align), textWidth));
            textHeight += lines.back()->height();
        }
        const qreal above =
            besides ? std::max(textHeight, logoHeight) : logoHeight + logoGap + textHeight;
        const qreal textTop = besides ? 0 : logoHeight + logoGap;
        const qreal logoTop = besides ? (above - logoHeight) / 2 : 0;
        const qreal rule = s(0.5);
        const qreal ruleGap = s(3);
        Piece piece;
        piece.height = above + ruleGap + rule;
        piece.paint = [=, colour = _palette.primary](const Painter &p, qreal top) {
            qreal y = top + textTop;
            {
                Tag h1(p, "H1");
                heading->draw(p.cr, p.left + p.width - textWidth, y);
            }
            y += heading->height();
            for (const auto &line : lines) {
                Tag para(p, "P");
                line->draw(p.cr, p.left + p.width - textWidth, y);
                y += line->height();
            }
            if (logo) {
                const qreal logoLeft = besides ? p.left : p.left + (p.width - logoWidth) / 2;
                cairo_save(p.cr);
                cairo_translate(p.cr, logoLeft, top + logoTop);
                cairo_scale(p.cr, logoWidth / cairo_image_surface_get_width(logo.get()),
                            logoHeight / cairo_image_surface_get_height(logo.get()));
                cairo_set_source_surface(p.cr, logo.get(), 0, 0);
                cairo_paint(p.cr);
                cairo_restore(p.cr);
            }
            setColour(p.cr, colour);
            cairo_rectangle(p.cr, p.left, top + above + ruleGap, p.width, rule);
            cairo_fill(p.cr);
        };
        return {{piece}, "Sect", std::nullopt, s(2)};
    }

    LaidBlock layBlock(const PageRows &rows) const {
        LaidBlock laid{{}, "Table", std::nullopt, s(4)};
        const int columns = onSheet() ? std::max(rows.columns, 1) : 1;
        if (columns == 1) {
            for (const PageRow &row : rows.rows)
                laid.pieces.push_back(rowPiece(row));
            return laid;
        }
        const qreal gap = s(6);
        const qreal columnWidth = (_width - gap * (columns - 1)) / columns;
        // Short facts side by side, set as tight as an entry's.
        const RowLook look{9.5, 5.5, false};
        for (qsizetype first = 0; first < rows.rows.size(); first += columns) {
            std::vector<Piece> cells;
            Piece line;
            for (qsizetype i = first; i < std::min(first + columns, rows.rows.size()); ++i) {
                cells.push_back(rowPiece(rows.rows.at(i), columnWidth, look));
                line.height = std::max(line.height, cells.back().height);
            }
            line.paint = [=](const Painter &p, qreal top) {
                qreal right = p.left + p.width;
                for (const Piece &cell : cells) {
                    cell.paint({p.cr, right - columnWidth, columnWidth, p.tagged}, top);
                    right -= columnWidth + gap;
                }
            };
            laid.pieces.push_back(line);
        }
        return laid;
    }

    LaidBlock layBlock(const PageTable &table) const {
        LaidBlock laid{{}, "Table", std::nullopt, s(4)};
        if (table.columns.isEmpty())
            return laid;
        if (!_sheet.colour) {
            // One column: each line as its first cell over the other cells' headings and values.
            for (const QStringList &cells : table.rows)
                laid.pieces.push_back(stackedLine(table.columns, cells));
            return laid;
        }
        QStringList headings;
        for (const PageColumn &column : table.columns)
            headings.append(column.heading);
        laid.pieces.push_back(tableLine(table.columns, headings, true));
        laid.repeat = laid.pieces.front();
        for (const QStringList &cells : table.rows)
            laid.pieces.push_back(tableLine(table.columns, cells, false));
        return laid;
    }

    LaidBlock layBlock(const PageTotals &totals) const {
        // The total stays with the rows that lead to it.
        LaidBlock laid{{}, "Table", std::nullopt, s(2), true};
        if (totals.beside && onSheet() && !totals.rows.isEmpty()) {
            // The rows at the right, the box at the left, as tall as each other.
            const qreal gap = s(5);
            const qreal boxWidth = (_width - gap) * 0.45;
            const qreal rowsWidth = _width - gap - boxWidth;
            std::vector<Piece> rows;
            qreal rowsHeight = 0;
            for (const PageRow &row : totals.rows) {
                rows.push_back(rowPiece(row, rowsWidth));
                rowsHeight += rows.back().height;
            }
            const Piece box = totalBox(totals, boxWidth, rowsHeight);
            Piece piece;
            piece.height = box.height;
            piece.paint = [=](const Painter &p, qreal top) {
                qreal y = top;
                for (const Piece &row : rows) {
                    row.paint({p.cr, p.left + p.width - rowsWidth, rowsWidth, p.tagged}, y);
                    y += row.height;
                }
                box.paint({p.cr, p.left, boxWidth, p.tagged}, top);
            };
            laid.pieces.push_back(piece);
            return laid;
        }
        for (const PageRow &row : totals.rows)
            laid.pieces.push_back(rowPiece(row));
        if (!laid.pieces.empty())
            laid.pieces.back().gapAfter = s(4);
        laid.pieces.push_back(totalBox(totals, _width, 0));
        return laid;
    }

    // The total in large type in a tinted box (outlined on a roll) of `width`, at least
    // `minHeight` tall, with the detail under it.
    Piece totalBox(const PageTotals &totals, qreal width, qreal minHeight) const {
        const qreal pad = s(4);
        const qreal inner = width - 2 * pad;
        auto label =
            text(totals.total.label, style(11, PANGO_WEIGHT_BOLD, _palette.primary), inner);
        // The amount on one line: smaller where the box is too narrow for it at full size
        // (with a little to spare, as widths do not scale exactly with the size).
        TextStyle valueStyle = style(22, PANGO_WEIGHT_HEAVY, _palette.primary);
        if (const qreal natural = PangoText::widthOf(_context, totals.total.value, valueStyle);
            natural > inner)
            valueStyle.points =
                std::max(valueStyle.points * inner / natural * 0.97, _sheet.minPoints);
        auto value = text(totals.total.value, valueStyle, inner);
        std::shared_ptr<PangoText> detail;
        if (!totals.detail.isEmpty())
            detail = text(totals.detail, style(9, PANGO_WEIGHT_NORMAL, _palette.primary), inner);
        const qreal radius = s(3);
        const qreal border = s(0.4);
        const qreal detailGap = s(1);
        Piece box;
        box.height = std::max(minHeight, pad + label->height() + value->height() +
                                             (detail ? detailGap + detail->height() : 0) + pad);
        box.paint = [=, palette = _palette, height = box.height](const Painter &p, qreal top) {
            roundedRect(p.cr, p.left, top, p.width, height, radius);
            if (palette.tint.alpha() > 0) {
                setColour(p.cr, palette.tint);
                cairo_fill(p.cr);
            } else {
                setColour(p.cr, palette.ink);
                cairo_set_line_width(p.cr, border);
                cairo_stroke(p.cr);
            }
            Tag tr(p, "TR");
            qreal y = top + pad;
            {
                Tag th(p, "TH");
                label->draw(p.cr, p.left + pad, y);
            }
            y += label->height();
            Tag td(p, "TD");
            value->draw(p.cr, p.left + pad, y);
            if (detail)
                detail->draw(p.cr, p.left + pad, y + value->height() + detailGap);
        };
        return box;
    }

    LaidBlock layBlock(const PageParagraph &paragraph) const {
        auto body = text(paragraph.text, style(9, PANGO_WEIGHT_NORMAL, _palette.faded), _width);
        Piece piece;
        piece.height = body->height();
        piece.paint = [body](const Painter &p, qreal top) {
            Tag para(p, "P");
            body->draw(p.cr, p.left, top);
        };
        return {{piece}, nullptr, std::nullopt, s(1)};
    }

    LaidBlock layBlock(const PageWarning &warning) const {
        // A notice of one line needs less room around it than a title over a text.
        const qreal pad = warning.text.isEmpty() ? s(2.5) : s(4);
        const qreal inner = _width - 2 * pad;
        auto title = text(warning.title, style(10, PANGO_WEIGHT_BOLD, _palette.warningInk), inner);
        TextStyle bodyStyle = style(8.5, PANGO_WEIGHT_NORMAL, _palette.warningBody);
        // Airy on a sheet, as on the about screen; tighter on a roll, which is paid by length.
        bodyStyle.lineSpacing = _sheet.height > 0 ? 1.5 : 1.2;
        std::shared_ptr<PangoText> body;
        if (!warning.text.isEmpty())
            body = text(warning.text, bodyStyle, inner);
        const qreal radius = s(3);
        const qreal border = s(0.35);
        const qreal titleGap = body ? s(1) : 0;
        Piece piece;
        piece.height = pad + title->height() + titleGap + (body ? body->height() : 0) + pad;
        piece.paint = [=, palette = _palette, height = piece.height](const Painter &p, qreal top) {
            roundedRect(p.cr, p.left, top, p.width, height, radius);
            setColour(p.cr, palette.warningFill);
            cairo_fill_preserve(p.cr);
            setColour(p.cr, palette.warningBorder);
            cairo_set_line_width(p.cr, border);
            cairo_stroke(p.cr);
            Tag sect(p, "Sect");
            {
                Tag h2(p, "H2");
                title->draw(p.cr, p.left + pad, top + pad);
            }
            if (body) {
                Tag para(p, "P");
                body->draw(p.cr, p.left + pad, top + pad + title->height() + titleGap);
            }
        };
        return {{piece}, nullptr, std::nullopt, s(3)};
    }

    LaidBlock layBlock(const PageFooter &footer) const {
        auto line = text(footer.text,
                         style(8, PANGO_WEIGHT_NORMAL, _palette.faded, PANGO_ALIGN_CENTER), _width);
        Piece piece;
        piece.height = line->height();
        piece.paint = [line](const Painter &p, qreal top) {
            Tag para(p, "P");
            line->draw(p.cr, p.left, top);
        };
        return {{piece}, nullptr, std::nullopt, s(1)};
    }

    LaidBlock layBlock(const PageHeading &heading) const {
        auto line = text(heading.text, style(13, PANGO_WEIGHT_BOLD, _palette.primary), _width);
        Piece piece;
        piece.height = line->height();
        piece.paint = [line](const Painter &p, qreal top) {
            Tag h2(p, "H2");
            line->draw(p.cr, p.left, top);
        };
        return {{piece}, nullptr, std::nullopt, s(2)};
    }

    // An entry is one piece, never split over sheets. On a sheet: its heading and its total on
    // a tinted band, the facts under it at the right and the amounts at the left, their figures
    // in line with the total's; the facts take the whole width when there are no amounts. On
    // a roll, too narrow for that: the heading in bold over a rule, then the facts, the amounts
    // and the total under a rule, one under the other.
    LaidBlock layBlock(const PageEntry &entry) const {
        const bool columns = onSheet();
        // Tighter than the rows of a list, so that a sheet holds several entries.
        const RowLook look{columns ? 9.5 : 10, 5.5, false};
        const qreal inset = columns ? s(1.5) : 0; // inside the band's ends
        const qreal inner = _width - 2 * inset;

        const qreal bandPad = s(1.2);
        const qreal bandGap = s(3); // between the heading and the total in the band
        std::shared_ptr<PangoText> totalLabel, totalValue;
        qreal totalWidth = 0;
        if (columns) {
            const TextStyle labelStyle = style(10, PANGO_WEIGHT_BOLD, _palette.ink);
            const TextStyle valueStyle =
                style(10, PANGO_WEIGHT_BOLD, _palette.primary, PANGO_ALIGN_LEFT);
            const qreal labelWidth = PangoText::widthOf(_context, entry.total.label, labelStyle);
            const qreal valueWidth = PangoText::widthOf(_context, entry.total.value, valueStyle);
            totalWidth = std::min(labelWidth + s(2) + valueWidth, inner / 2);
            totalLabel = text(entry.total.label, labelStyle, totalWidth);
            totalValue = text(entry.total.value, valueStyle, totalWidth);
        }
        const qreal headingWidth = columns ? inner - totalWidth - bandGap : inner;
        auto heading =
            text(entry.heading, style(10.5, PANGO_WEIGHT_BOLD, _palette.ink), headingWidth);
        const qreal bandContent =
            columns ? std::max(heading->height(), totalValue->height()) : heading->height();
        const qreal bandHeight = bandPad + bandContent + bandPad;
        const qreal bandRule = columns ? 0 : s(0.4);
        const qreal underBand = s(0.5);

        // The amounts need room for a label and a nine-digit figure side by side, the facts for
        // a price with its source and time on one line.
        const qreal gap = s(4);
        const bool split = columns && !entry.amounts.isEmpty();
        const qreal amountsWidth = split ? (inner - gap) * 0.4 : inner;
        const qreal factsWidth = split ? inner - gap - amountsWidth : inner;
        struct Column {
            std::vector<Piece> rows;
            qreal width = 0;
            qreal height = 0;
        };
        const auto columnOf = [&](const QList<PageRow> &rows, qreal width) {
            Column column{{}, width, 0};
            for (const PageRow &row : rows) {
                column.rows.push_back(rowPiece(row, width, look));
                column.height += column.rows.back().height;
            }
            return column;
        };
        const Column facts = columnOf(entry.facts, factsWidth);
        Column amounts = columnOf(entry.amounts, amountsWidth);
        const qreal sumRule = columns ? 0 : s(0.4);
        if (!columns) {
            amounts.rows.push_back(rowPiece(entry.total, inner, {look.points, look.height, true}));
            amounts.height += sumRule + amounts.rows.back().height;
        }
        const qreal body =
            split ? std::max(facts.height, amounts.height) : facts.height + amounts.height;

        const qreal radius = s(1.5);
        Piece piece;
        piece.height = bandHeight + bandRule + underBand + body;
        piece.paint = [=, palette = _palette](const Painter &p, qreal top) {
            const qreal left = p.left + inset;
            const qreal right = p.left + p.width - inset;
            if (columns) {
                roundedRect(p.cr, p.left, top, p.width, bandHeight, radius);
                setColour(p.cr, palette.tint);
                cairo_fill(p.cr);
            } else {
                setColour(p.cr, palette.ink);
                cairo_rectangle(p.cr, p.left, top + bandHeight, p.width, bandRule);
                cairo_fill(p.cr);
            }
            {
                Tag h3(p, "H3");
                heading->draw(p.cr, right - headingWidth, top + bandPad);
            }
            const qreal bodyTop = top + bandHeight + bandRule + underBand;
            // The rows of a column from `y`, the last (a total on a roll) under a rule.
            const auto paintColumn = [&](const Column &column, qreal x, qreal y, bool summed) {
                Tag table(p, "Table");
                const Painter cell{p.cr, x, column.width, p.tagged};
                for (size_t i = 0; i < column.rows.size(); ++i) {
                    if (summed && i + 1 == column.rows.size()) {
                        setColour(p.cr, palette.ink);
                        cairo_rectangle(p.cr, x, y, column.width, sumRule);
                        cairo_fill(p.cr);
                        y += sumRule;
                    }
                    column.rows.at(i).paint(cell, y);
                    y += column.rows.at(i).height;
                }
            };
            paintColumn(facts, right - facts.width, bodyTop, false);
            paintColumn(amounts, left, split ? bodyTop : bodyTop + facts.height, !columns);
            if (columns) {
                // The line's total, after its parts in reading order.
                Tag table(p, "Table");
                Tag tr(p, "TR");
                const qreal y = top + bandPad + (bandContent - totalValue->height()) / 2;
                {
                    Tag th(p, "TH");
                    totalLabel->draw(p.cr, left, y);
                }
                Tag td(p, "TD");
                totalValue->draw(p.cr, left, y);
            }
        };
        return {{piece}, "Sect", std::nullopt, s(3)};
    }

    // A label at the right and its value at the left, side by side where both fit in `width`
    // (the whole width when 0), else the value under the label; a thin rule under it.
    Piece rowPiece(const PageRow &row, qreal width = 0, RowLook look = {}) const {
        if (width <= 0)
            width = _width;
        const TextStyle labelStyle = look.strong
                                         ? style(look.points, PANGO_WEIGHT_BOLD, _palette.ink)
                                         : style(look.points, PANGO_WEIGHT_NORMAL, _palette.faded);
        const TextStyle valueStyle =
            style(look.points, PANGO_WEIGHT_BOLD, look.strong ? _palette.primary : _palette.ink,
                  PANGO_ALIGN_LEFT);
        auto label = text(row.label, labelStyle, width);
        auto value = text(row.value, valueStyle, width);
        const bool sideBySide = PangoText::widthOf(_context, row.label, labelStyle) +
                                    PangoText::widthOf(_context, row.value, valueStyle) + s(3) <=
                                width;
        const qreal pad = s(look.height * 3 / 14);
        // Room for the text where the type is larger than the spacing's scale (a roll).
        const qreal rowHeight =
            std::max(s(look.height), std::max(label->height(), value->height()) + s(0.5));
        const qreal rule = s(0.2);
        const qreal content =
            sideBySide ? rowHeight
                       : std::max(rowHeight, pad + label->height() + value->height() + pad);
        Piece piece;
        piece.height = content + rule;
        piece.paint = [=, colour = _palette.divider](const Painter &p, qreal top) {
            Tag tr(p, "TR");
            {
                Tag th(p, "TH");
                label->draw(p.cr, p.left,
                            sideBySide ? top + (rowHeight - label->height()) / 2 : top + pad);
            }
            {
                Tag td(p, "TD");
                value->draw(p.cr, p.left,
                            sideBySide ? top + (rowHeight - value->height()) / 2
                                       : top + pad + label->height());
            }
            setColour(p.cr, colour);
            cairo_rectangle(p.cr, p.left, top + content, p.width, rule);
            cairo_fill(p.cr);
        };
        return piece;
    }

    // One line of a table in its columns, the first at the right; the headings' line in bold
    // over a stronger rule.
    Piece tableLine(const QList<PageColumn> &columns, const QStringList &cells,
                    bool headings) const {
        const qreal gap = s(2);
        const qreal pad = s(1.5);
        qreal total = 0;
        for (const PageColumn &column : columns)
            total += column.width;
        struct Cell {
            qreal right, width;
            std::shared_ptr<PangoText> text;
        };
        std::vector<Cell> laid;
        qreal right = _width;
        qreal height = s(7);
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const PageColumn &column = columns.at(i);
            const qreal width = _width * column.width / total;
            const TextStyle cellStyle =
                headings
                    ? style(9, PANGO_WEIGHT_BOLD, _palette.faded,
                            column.figure ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT)
                    : style(10, column.figure ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL,
                            _palette.ink, column.figure ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT);
            const qreal inner = width - (i + 1 < columns.size() ? gap : 0);
            laid.push_back({right, inner, text(cells.value(i), cellStyle, inner)});
            height = std::max(height, pad + laid.back().text->height() + pad);
            right -= width;
        }
        const qreal rule = headings ? s(0.4) : s(0.2);
        Piece piece;
        piece.height = height + rule;
        piece.paint = [=, colour = headings ? _palette.primary : _palette.divider](const Painter &p,
                                                                                   qreal top) {
            Tag tr(p, "TR");
            for (const Cell &cell : laid) {
                Tag td(p, headings ? "TH" : "TD");
                cell.text->draw(p.cr, p.left + cell.right - cell.width,
                                top + (height - cell.text->height()) / 2);
            }
            setColour(p.cr, colour);
            cairo_rectangle(p.cr, p.left, top + height, p.width, rule);
            cairo_fill(p.cr);
        };
        return piece;
    }

    // A receipt's table line: the first cell in bold, then each other cell under its heading.
    Piece stackedLine(const QList<PageColumn> &columns, const QStringList &cells) const {
        auto first = text(cells.value(0), style(10, PANGO_WEIGHT_BOLD, _palette.ink), _width);
        std::vector<Piece> rows;
        const qreal above = s(1.5);
        const qreal below = s(1);
        qreal height = above + first->height() + below;
        for (qsizetype i = 1; i < columns.size(); ++i) {
            rows.push_back(rowPiece({columns.at(i).heading, cells.value(i)}));
            height += rows.back().height;
        }
        Piece piece;
        piece.height = height;
        piece.paint = [=](const Painter &p, qreal top) {
            Tag tr(p, "TR");
            {
                Tag td(p, "TD");
                first->draw(p.cr, p.left, top + above);
            }
            qreal y = top + above + first->height() + below;
            for (const Piece &row : rows) {
                row.paint(p, y);
                y += row.height;
            }
        };
        return piece;
    }

    // The image as Cairo takes it; in greys where the sheet prints black only.
    static std::shared_ptr<cairo_surface_t> imageSurface(const QImage &image, bool colour) {
        QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (!colour) {
            for (int y = 0; y < argb.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(argb.scanLine(y));
                for (int x = 0; x < argb.width(); ++x) {
                    const int grey = qGray(line[x]); // premultiplied, so still within alpha
                    line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
                }
            }
        }
        std::shared_ptr<cairo_surface_t> surface(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb.width(), argb.height()),
            cairo_surface_destroy);
        cairo_surface_flush(surface.get());
        unsigned char *data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        for (int y = 0; y < argb.height(); ++y)
            std::memcpy(data + y * stride, argb.constScanLine(y), size_t(argb.width()) * 4);
        cairo_surface_mark_dirty(surface.get());
        return surface;
    }

    PangoContext *_context;
    Sheet _sheet;
    Palette _palette;
    qreal _width;
};

// A piece in its place on a sheet.
struct Placed {
    const Piece *piece;
    const LaidBlock *block; // null for the repeated header
    qreal top;
    bool tagged;
};

cairo_status_t writeTo(void *closure, const unsigned char *data, unsigned int length) {
    auto *out = static_cast<QIODevice *>(closure);
    return out->write(reinterpret_cast<const char *>(data), length) == qint64(length)
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

qreal heightOf(const std::vector<LaidBlock> &blocks) {
    qreal height = 0;
    for (const LaidBlock &block : blocks) {
        for (const Piece &piece : block.pieces)
            height += piece.height + piece.gapAfter;
        if (&block != &blocks.back())
            height += block.gapAfter;
    }
    return height;
}

// Places blocks one after the other from `top`, each with its gap after it.
void placeInOrder(const std::vector<LaidBlock> &blocks, qreal &y, bool tagged,
                  std::vector<Placed> &sheet) {
    for (const LaidBlock &block : blocks) {
        for (const Piece &piece : block.pieces) {
            sheet.push_back({&piece, &block, y, tagged});
            y += piece.height + piece.gapAfter;
        }
        y += block.gapAfter;
    }
}

// Draws a sheet's pieces, each block's content inside its structure element (closed at the end
// of the sheet and opened again on the next, so an element never spans sheets).
void paintSheet(const std::vector<Placed> &sheet, Painter painter) {
    const LaidBlock *open = nullptr;
    const auto close = [&] {
        if (open)
            cairo_tag_end(painter.cr, open->container);
        open = nullptr;
    };
    for (const Placed &placed : sheet) {
        if (open && (placed.block != open || !placed.tagged))
            close();
        if (placed.tagged && placed.block && placed.block->container && !open) {
            cairo_tag_begin(painter.cr, placed.block->container, "");
            open = placed.block;
        }
        painter.tagged = placed.tagged;
        placed.piece->paint(painter, placed.top);
    }
    close();
}

using Blocks = std::vector<LaidBlock>;
using Sheets = std::vector<std::vector<Placed>>;

// A roll: everything once, one after the other, on one sheet as tall as that (`height`).
Sheets rollOut(const Blocks &header, const Blocks &body, const Blocks &foot, const Sheet &sheet,
               qreal &height) {
    Sheets sheets(1);
    qreal y = sheet.top;
    placeInOrder(header, y, true, sheets.back());
    placeInOrder(body, y, true, sheets.back());
    if (!foot.empty()) {
        if (!body.empty())
            y += mm(6) * sheet.scale - body.back().gapAfter;
        placeInOrder(foot, y, true, sheets.back());
        y -= foot.back().gapAfter;
    }
    height = std::ceil(y + sheet.top);
    return sheets;
}

// Sheets of a fixed size: the header at the top of each (in the structure on the first only),
// the body flowing piece by piece, a table's headings again where it goes on, and the foot at
// the bottom of the last sheet, or of a sheet of its own where it does not fit. A piece taller
// than a whole sheet is not split.
Sheets flowOverSheets(const Blocks &header, const Blocks &body, const Blocks &foot,
                      const Sheet &sheet) {
    Sheets sheets(1);
    const qreal bodyTop =
        sheet.top + (header.empty() ? 0 : heightOf(header) + header.back().gapAfter);
    const qreal bottom = sheet.height - sheet.top;
    const auto newSheet = [&](qreal &y) {
        sheets.emplace_back();
        qreal headerY = sheet.top;
        placeInOrder(header, headerY, false, sheets.back());
        y = bodyTop;
    };
    qreal y = sheet.top;
    placeInOrder(header, y, true, sheets.back());
    y = bodyTop;
    for (const LaidBlock &block : body) {
        if (block.keepTogether) {
            qreal height = 0;
            for (const Piece &piece : block.pieces)
                height += piece.height + piece.gapAfter;
            if (y + height > bottom && y > bodyTop && height <= bottom - bodyTop)
                newSheet(y);
        }
        for (const Piece &piece : block.pieces) {
            if (y + piece.height > bottom && y > bodyTop) {
                newSheet(y);
                if (block.repeat && &piece != &block.pieces.front()) {
                    sheets.back().push_back({&*block.repeat, &block, y, false});
                    y += block.repeat->height;
                }
            }
            sheets.back().push_back({&piece, &block, y, true});
            y += piece.height + piece.gapAfter;
        }
        y += block.gapAfter;
    }
    if (!foot.empty()) {
        if (!body.empty())
            y += mm(6) * sheet.scale - body.back().gapAfter;
        const qreal footHeight = heightOf(foot);
        if (y + footHeight > bottom && y > bodyTop)
            newSheet(y);
        qreal footY = std::max(y, bottom - footHeight);
        placeInOrder(foot, footY, true, sheets.back());
    }
    return sheets;
}
} // namespace

struct CairoPageRenderer::Fonts {
    QStringList files;
    FcConfig *config = nullptr;
    GObjectPtr<PangoFontMap> map;

    ~Fonts() {
        map.reset();
        if (config)
            FcConfigDestroy(config);
    }
};

CairoPageRenderer::CairoPageRenderer() = default;
CairoPageRenderer::~CairoPageRenderer() = default;

QString CairoPageRenderer::writePdf(QIODevice &out, const PageDocument &document, PageFormat format,
                                    const QStringList &fontFiles) {
    if (!_fonts || _fonts->files != fontFiles) {
        // A configuration of only these files: no system font is ever looked at.
        auto fonts = std::make_unique<Fonts>();
        fonts->files = fontFiles;
        fonts->config = FcConfigCreate();
        for (const QString &file : fontFiles) {
            if (!FcConfigAppFontAddFile(fonts->config, reinterpret_cast<const FcChar8 *>(
                                                           QFile::encodeName(file).constData())))
                return QStringLiteral("cannot read the font %1").arg(file);
        }
        fonts->map.reset(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
        if (!fonts->map)
            return QStringLiteral("no FreeType font map");
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fonts->map.get()), fonts->config);
        _fonts = std::move(fonts);
    }

    // Text measured in points, unhinted and at fractional positions, as a PDF holds it.
    GObjectPtr<PangoContext> context(pango_font_map_create_context(_fonts->map.get()));
    pango_cairo_context_set_resolution(context.get(), 72);
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context.get(), options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context.get(), FALSE);
    pango_context_set_base_dir(context.get(), PANGO_DIRECTION_RTL);
    pango_context_set_language(context.get(), pango_language_from_string("fa-ir"));

    const Sheet sheet = sheetFor(format);
    const Layout layout(context.get(), sheet);
    const auto layAll = [&layout](const QList<PageBlock> &blocks) {
        std::vector<LaidBlock> laid;
        for (const PageBlock &block : blocks)
            laid.push_back(layout.lay(block));
        return laid;
    };
    const std::vector<LaidBlock> header = layAll(document.header);
    const std::vector<LaidBlock> body = layAll(document.body);
    const std::vector<LaidBlock> foot = layAll(document.foot);
    qreal sheetHeight = sheet.height;
    const std::vector<std::vector<Placed>> sheets =
        sheet.height > 0 ? flowOverSheets(header, body, foot, sheet)
                         : rollOut(header, body, foot, sheet, sheetHeight);

    CairoSurfacePtr surface(
        cairo_pdf_surface_create_for_stream(writeTo, &out, sheet.width, sheetHeight));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                   document.title.toUtf8().constData());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Tavlo");
    {
        CairoPtr cr(cairo_create(surface.get()));
        // One document element holds the structure; a header repeated on a later sheet and
        // the sheets' numbers are its own content, outside the elements of the body.
        cairo_tag_begin(cr.get(), "Document", "");
        const int count = int(sheets.size());
        for (int i = 0; i < count; ++i) {
            paintSheet(sheets.at(size_t(i)), {cr.get(), sheet.side, layout.width(), true});
            const QString label = document.pageLabel && sheet.height > 0
                                      ? document.pageLabel(i + 1, count)
                                      : QString();
            if (!label.isEmpty()) {
                // In the bottom margin, centred.
                const PangoText text(
                    context.get(), label,
                    {8, PANGO_WEIGHT_NORMAL, layout.palette().faded, PANGO_ALIGN_CENTER, 0},
                    layout.width());
                text.draw(cr.get(), sheet.side, sheetHeight - sheet.top / 2 - text.height() / 2);
            }
            if (i + 1 == count)
                cairo_tag_end(cr.get(), "Document");
            cairo_show_page(cr.get());
        }
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
            return QString::fromUtf8(cairo_status_to_string(cairo_status(cr.get())));
    }
    cairo_surface_finish(surface.get());
    const cairo_status_t status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS)
        return QString::fromUtf8(cairo_status_to_string(status));
    return {};
}
