#pragma once

#include <QColor>
#include <QString>
#include <memory>

#include <pango/pangocairo.h>

// Owning handles for the C libraries' reference-counted objects.
template <typename T, void (*Release)(T *)> struct CRelease {
    void operator()(T *p) const {
        if (p)
            Release(p);
    }
};
inline void releaseGObject(void *p) {
    g_object_unref(p);
}
template <typename T> using GObjectPtr = std::unique_ptr<T, CRelease<void, releaseGObject>>;
using CairoPtr = std::unique_ptr<cairo_t, CRelease<cairo_t, cairo_destroy>>;
using CairoSurfacePtr =
    std::unique_ptr<cairo_surface_t, CRelease<cairo_surface_t, cairo_surface_destroy>>;

// How a text is set: size in points, weight, colour and alignment.
struct TextStyle {
    qreal points = 10;
    PangoWeight weight = PANGO_WEIGHT_NORMAL;
    QColor colour = Qt::black;
    PangoAlignment alignment = PANGO_ALIGN_RIGHT;
    qreal lineSpacing = 0; // a factor of the font's height between baselines; 0: the font's own
};

// A text laid out right to left by Pango (shaped by HarfBuzz) in a given width, in points.
// Drawn glyph by glyph, each cluster of glyphs with the letters it stands for, so a PDF maps
// every joined form and ligature back to its letters; the glyphs go in visual order (left to
// right), the order text extractors read a line in before they turn it back to right to left.
class PangoText {
public:
    PangoText(PangoContext *context, const QString &text, const TextStyle &style, qreal width);

    qreal height() const;
    // The widest line, as set (at most the width it was laid out in).
    qreal naturalWidth() const;
    const TextStyle &style() const { return _style; }

    // Draws the text with the top left of its box at (x, y).
    void draw(cairo_t *cr, qreal x, qreal y) const;

    // The width of `text` on one line, unwrapped.
    static qreal widthOf(PangoContext *context, const QString &text, const TextStyle &style);

private:
    GObjectPtr<PangoLayout> _layout;
    QByteArray _utf8;
    TextStyle _style;
};
