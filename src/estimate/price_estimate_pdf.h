#pragma once

#include "estimate/page_document.h"
#include "estimate/price_estimate.h"

#include <QDateTime>
#include <QString>

// The price estimate as a PDF, right to left, in Vazirmatn (embedded), its text searchable and
// copyable: the title, the date and time it was made, the estimate's lines with the total in
// large type, the basis and the time the price was set, and the price warning of the about
// screen at the foot.
class PriceEstimatePdf {
public:
    // Writes the document to `path` through a temporary file renamed into place, so a failure
    // leaves no file behind (and an existing one untouched). `madeAt` is shown in its own zone.
    static bool write(const QString &path, const PriceEstimate &estimate, const QDateTime &madeAt,
                      PageFormat format = PageFormat::A5);
    // Writes it into `out`, for a save that puts the file in place itself.
    static bool write(QIODevice &out, const PriceEstimate &estimate, const QDateTime &madeAt,
                      PageFormat format = PageFormat::A5);
    // The page it writes.
    static PageDocument document(const PriceEstimate &estimate, const QDateTime &madeAt);

    // A file name for the save dialog: the title, the Jalali date and the time to the minute,
    // e.g. "برآورد قیمت طلا ۱۴۰۵-۰۹-۲۴ ۱۴-۳۲.pdf", so each estimate of a day has its own.
    static QString defaultFileName(const QDateTime &when);
    // "۱۴۰۵/۰۹/۲۴ ساعت ۱۴:۳۲"
    static QString dateTimeText(const QDateTime &when);

    static QString title();        // "برآورد قیمت طلا"
    static QString warningTitle(); // the about screen's warning, word for word
    static QString warningText();
};
