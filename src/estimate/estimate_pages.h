#pragma once

#include "estimate/page_document.h"
#include "estimate/printed_estimate.h"

#include <QDateTime>
#include <QImage>
#include <QString>

class QIODevice;

// The counter's estimate on paper: an A5 sheet that grows to as many sheets as its lines need,
// the shop at the top of each and "صفحه ۱ از ۲" at the foot, or one column on an 80 mm or 58 mm
// receipt roll. Only places the texts of the printed estimate, so the page and the copy say the
// same.
class EstimatePages {
public:
    // The page document of an estimate as printed, for an A5 sheet or a receipt roll.
    static PageDocument document(const PrintedEstimate &printed, PageFormat format);
    // Writes it as a PDF into `out` (for the save dialog's guarded write) or to `path`
    // (through a temporary file renamed into place). On failure `error` says why (Persian, for
    // a banner).
    static bool write(QIODevice &out, const PrintedEstimate &printed, PageFormat format,
                      QString *error = nullptr);
    static bool write(const QString &path, const PrintedEstimate &printed, PageFormat format,
                      QString *error = nullptr);
    // A file name for the save dialog, e.g. "برآورد ۱۲۳ ۱۴۰۵-۱۰-۱۳.pdf"; a receipt's says so
    // and names the roll's width. Persian digits, the Jalali date of `when` in its own zone,
    // and for an estimate without a number the time to the minute; no character a file
    // system refuses.
    static QString fileName(const PrintedEstimate &printed, const QDateTime &when,
                            PageFormat format);

    // The shop's logo as the page draws it: a PNG or SVG file read and scaled to at most the
    // pixels a printer can use at the logo's size; a null image for no path or a file that
    // cannot be read as an image.
    static QImage logo(const QString &path);
};
