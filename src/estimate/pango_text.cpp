#include "estimate/pango_text.h"

#include <algorithm>
#include <vector>

namespace {
const char *const family = "Vazirmatn";

qreal fromPango(int units) {
    return qreal(units) / PANGO_SCALE;
}

int toPango(qreal points) {
    return int(points * PANGO_SCALE + 0.5);
}

GObjectPtr<PangoLayout> makeLayout(PangoContext *context, const QByteArray &utf8,
                                   const TextStyle &style) {
    GObjectPtr<PangoLayout> layout(pango_layout_new(context));
    PangoFontDescription *font = pango_font_description_new();
    pango_font_description_set_family_static(font, family);
    pango_font_description_set_weight(font, style.weight);
    pango_font_description_set_size(font, toPango(style.points));
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    // Every paragraph is right to left, even one that starts with a digit.
    pango_layout_set_auto_dir(layout.get(), FALSE);
    pango_layout_set_alignment(layout.get(), style.alignment);
    if (style.lineSpacing > 0)
        pango_layout_set_line_spacing(layout.get(), float(style.lineSpacing));
    pango_layout_set_text(layout.get(), utf8.constData(), int(utf8.size()));
    return layout;
}

// The letters of a UTF-8 text in reverse order.
QByteArray reversed(const QByteArray &utf8) {
    QList<uint> letters = QString::fromUtf8(utf8).toUcs4();
    std::reverse(letters.begin(), letters.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(letters.constData()),
                             letters.size())
        .toUtf8();
}

// Draws one run of glyphs (a single font and direction). Pango keeps a run's glyphs in visual
// order, each with the byte offset of the first letter of its cluster; a cluster's letters
// run from there to the next cluster's offset, in either direction.
void drawRun(cairo_t *cr, const PangoGlyphItem *run, const char *text, qreal x, qreal baseline) {
    const PangoGlyphString *glyphs = run->glyphs;
    const PangoItem *item = run->item;
    const int count = glyphs->num_glyphs;
    if (count == 0)
        return;

    std::vector<int> starts(glyphs->log_clusters, glyphs->log_clusters + count);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    const auto clusterEnd = [&](int start) {
        const auto next = std::upper_bound(starts.begin(), starts.end(), start);
        return next == starts.end() ? item->length : *next;
    };

    struct Cluster {
        QByteArray letters;   // in visual order
        int glyphs = 0;       // drawn glyphs
        bool spacing = false; // moves the pen: not a mark or a joiner on its own
    };
    std::vector<cairo_glyph_t> shown;
    std::vector<Cluster> clusters;
    shown.reserve(size_t(count));
    const char *itemText = text + item->offset;
    const bool rightToLeft = item->analysis.level % 2 == 1;
    qreal pen = x;
    for (int i = 0; i < count;) {
        const int start = glyphs->log_clusters[i];
        Cluster cluster;
        for (; i < count && glyphs->log_clusters[i] == start; ++i) {
            const PangoGlyphInfo &info = glyphs->glyphs[i];
            // An empty glyph (a joiner, a line break) and a missing one draw nothing.
            if (info.glyph != PANGO_GLYPH_EMPTY && !(info.glyph & PANGO_GLYPH_UNKNOWN_FLAG)) {
                shown.push_back({info.glyph, pen + fromPango(info.geometry.x_offset),
                                 baseline + fromPango(info.geometry.y_offset)});
                ++cluster.glyphs;
            }
            cluster.spacing = cluster.spacing || info.geometry.width != 0;
            pen += fromPango(info.geometry.width);
        }
        const int end = clusterEnd(start);
        const QByteArray letters(itemText + start, end - start);
        // Readers take a line's glyphs in visual order and turn the whole line round when it
        // is right to left, the letters of one glyph included, so a ligature's letters (lam
        // and alef) go in visual order too.
        cluster.letters = rightToLeft && end - start > 1 ? reversed(letters) : letters;
        clusters.push_back(cluster);
    }

    // A mark drawn over its letter (a tanwin) or a joiner that draws nothing goes in one
    // cluster with the letter before it: on its own it would overlap that letter, and
    // readers would take it for a word of its own.
    const auto merge = [&](size_t from, size_t into) {
        Cluster &target = clusters.at(into);
        const Cluster &source = clusters.at(from);
        target.letters =
            from < into ? source.letters + target.letters : target.letters + source.letters;
        target.glyphs += source.glyphs;
        clusters.erase(clusters.begin() + qsizetype(from));
    };
    if (rightToLeft) {
        for (size_t i = clusters.size(); i-- > 0;) {
            if (!clusters.at(i).spacing && clusters.size() > 1)
                merge(i, i + 1 < clusters.size() ? i + 1 : i - 1);
        }
    } else {
        for (size_t i = 0; i < clusters.size();) {
            if (!clusters.at(i).spacing && clusters.size() > 1) {
                merge(i, i > 0 ? i - 1 : i + 1);
            } else {
                ++i;
            }
        }
    }
    if (shown.empty())
        return;

    QByteArray letters;
    std::vector<cairo_text_cluster_t> mapping;
    for (const Cluster &cluster : clusters) {
        letters.append(cluster.letters);
        mapping.push_back({int(cluster.letters.size()), cluster.glyphs});
    }
    cairo_set_scaled_font(cr,
                          pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(item->analysis.font)));
    cairo_show_text_glyphs(cr, letters.constData(), int(letters.size()), shown.data(),
                           int(shown.size()), mapping.data(), int(mapping.size()),
                           cairo_text_cluster_flags_t(0));
}
} // namespace

PangoText::PangoText(PangoContext *context, const QString &text, const TextStyle &style,
                     qreal width)
    : _utf8(text.toUtf8())
    , _style(style) {
    _layout = makeLayout(context, _utf8, style);
    pango_layout_set_width(_layout.get(), toPango(width));
    pango_layout_set_wrap(_layout.get(), PANGO_WRAP_WORD_CHAR);
}

qreal PangoText::height() const {
    int width = 0;
    int height = 0;
    pango_layout_get_size(_layout.get(), &width, &height);
    return fromPango(height);
}

qreal PangoText::naturalWidth() const {
    PangoRectangle logical;
    pango_layout_get_extents(_layout.get(), nullptr, &logical);
    return fromPango(logical.width);
}

qreal PangoText::widthOf(PangoContext *context, const QString &text, const TextStyle &style) {
    const QByteArray utf8 = text.toUtf8();
    const GObjectPtr<PangoLayout> layout = makeLayout(context, utf8, style);
    int width = 0;
    int height = 0;
    pango_layout_get_size(layout.get(), &width, &height);
    return fromPango(width);
}

void PangoText::draw(cairo_t *cr, qreal x, qreal y) const {
    const QColor &c = _style.colour;
    cairo_set_source_rgba(cr, c.redF(), c.greenF(), c.blueF(), c.alphaF());
    const char *text = pango_layout_get_text(_layout.get());
    PangoLayoutIter *iter = pango_layout_get_iter(_layout.get());
    do {
        const PangoLayoutRun *run = pango_layout_iter_get_run_readonly(iter);
        if (!run)
            continue; // the end of a line
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter, nullptr, &logical);
        drawRun(cr, run, text, x + fromPango(logical.x),
                y + fromPango(pango_layout_iter_get_baseline(iter)));
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
}
