#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A PDF read back with poppler's tools, as a user's viewer or a search would read it.
namespace PdfReading {

// Whether pdftotext and pdfinfo (poppler-utils) are on the PATH.
bool available();

// pdftotext's text of sheet `page` (1-based; 0: every sheet), or none when it failed.
std::optional<QString> text(const QString &path, int page = 0, bool layout = false);

// The words (letters, marks and zero-width non-joiners) and figures (digits with the
// separators inside them) of a text, in order. Nothing is normalised: a joined form left as a
// presentation form, a lost letter or a space inside a word gives a different word.
QStringList tokens(const QString &text);

// Whether the tokens of `expected` follow one another somewhere in `found`.
bool hasRun(const QStringList &found, const QString &expected);

struct Info {
    int pages = 0;
    double width = 0; // of the first sheet, in points
    double height = 0;
    bool tagged = false;
    QStringList fonts; // the embedded fonts' names, without their subset tags
};
// pdfinfo's and pdffonts' report.
Info info(const QString &path);

} // namespace PdfReading
