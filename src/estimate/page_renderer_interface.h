#pragma once

#include "estimate/page_document.h"

#include <QString>
#include <QStringList>
#include <QtPlugin>

class QIODevice;

// What the PDF renderer plugin offers. The renderer (Cairo, Pango, HarfBuzz) lives in a plugin
// so that its libraries are loaded when the first page is written, not when the app starts.
class PageRendererInterface {
public:
    virtual ~PageRendererInterface() = default;

    // Writes `document` as a PDF in `format` to `out`, setting the text only in the fonts of
    // `fontFiles` (TrueType files on disk), never in the system's. Returns what went wrong, or
    // an empty text when the whole document was written.
    virtual QString writePdf(QIODevice &out, const PageDocument &document, PageFormat format,
                             const QStringList &fontFiles) = 0;
};

#define PageRendererInterface_iid "app.tavlo.PageRendererInterface/1.0"
Q_DECLARE_INTERFACE(PageRendererInterface, PageRendererInterface_iid)
