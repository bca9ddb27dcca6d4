#pragma once

#include "estimate/page_renderer_interface.h"

#include <QObject>
#include <memory>

// The PDF renderer plugin: Pango lays the text out (HarfBuzz shapes it), Cairo writes the PDF
// with every glyph mapped back to its letters and the content tagged (headings, paragraphs,
// tables). An A5 document flows over as many sheets as it needs, its header on each and the
// foot at the bottom of the last; a receipt is one sheet of the roll's width, as tall as its
// content, in black only (thermal printers print no tints).
class CairoPageRenderer : public QObject, public PageRendererInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PageRendererInterface_iid)
    Q_INTERFACES(PageRendererInterface)
public:
    CairoPageRenderer();
    ~CairoPageRenderer() override;

    QString writePdf(QIODevice &out, const PageDocument &document, PageFormat format,
                     const QStringList &fontFiles) override;

private:
    struct Fonts;
    std::unique_ptr<Fonts> _fonts; // kept while the same files are asked for
};
