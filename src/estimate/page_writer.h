#pragma once

#include "estimate/page_document.h"

#include <QString>
#include <QStringList>

class QIODevice;

// Writes a page document as a PDF through the renderer plugin, which is loaded the first time
// a page is written, so the start of the app never loads Cairo or Pango.
class PageWriter {
public:
    // Writes `document` to `path` through a temporary file renamed into place: a failure
    // leaves no file behind and an existing one untouched. On failure `error` (when given)
    // says why.
    static bool write(const QString &path, const PageDocument &document, PageFormat format,
                      QString *error = nullptr);
    // Writes `document` into `out` (a file the caller puts in place itself).
    static bool write(QIODevice &out, const PageDocument &document, PageFormat format,
                      QString *error = nullptr);

    // "صفحه ۱ از ۲" in Persian digits; nothing when the document is one sheet.
    static QString pageLabel(int page, int pages);

    // The Vazirmatn files the pages are set in, as files on disk: the app's resources written
    // once to its cache folder (rewritten when they differ, as after an update), or to a
    // temporary folder for this run when the cache cannot be written. Empty, with `error`
    // set, when a font is missing from the resources.
    static QStringList fontFiles(QString *error = nullptr);

    // Where the renderer plugin is looked for, without the platform's prefix and suffix: in
    // ../lib/tavlo/plugins from the app's executable (the build tree's layout and the
    // installed one), then in each of Qt's library paths (QT_PLUGIN_PATH, which tests set).
    static QStringList pluginCandidates();
};
