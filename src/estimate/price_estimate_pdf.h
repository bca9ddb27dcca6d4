#pragma once

#include "estimate/price_estimate.h"

#include <QDateTime>
#include <QString>

// The price estimate as a one-page A5 PDF, right to left, in Vazirmatn (embedded): the title,
// the date and time it was made, the estimate's lines with the total in large type, and the
// price warning of the about screen at the foot. The app registers Vazirmatn at start; without
// it the text falls back to another font.
class PriceEstimatePdf {
public:
    // Writes the document to `path` through a temporary file renamed into place, so a failure
    // leaves no file behind (and an existing one untouched). `madeAt` is shown in its own zone.
    static bool write(const QString &path, const PriceEstimate &estimate, const QDateTime &madeAt);

    // A file name for the save dialog: the title and the Jalali date, e.g.
    // "برآورد قیمت طلا ۱۴۰۵-۰۹-۲۴.pdf".
    static QString defaultFileName(const QDate &date);
    // "۱۴۰۵/۰۹/۲۴ ساعت ۱۴:۳۲"
    static QString dateTimeText(const QDateTime &when);

    static QString title();        // "برآورد قیمت طلا"
    static QString warningTitle(); // the about screen's warning, word for word
    static QString warningText();
};
