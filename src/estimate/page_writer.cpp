#include "estimate/page_writer.h"

#include "estimate/page_renderer_interface.h"
#include "utils/persian_helper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QResource>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
const char *const pluginName = "tavlo_pages";

// The faces the pages use: body text, figures and headings, the large total.
const char *const fontFaces[] = {"Regular", "Bold", "Black"};

QByteArray resourceBytes(const QString &path) {
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    return resource.uncompressedData();
}

bool sameContent(const QString &file, const QByteArray &bytes) {
    QFile existing(file);
    return existing.size() == bytes.size() && existing.open(QIODevice::ReadOnly) &&
           existing.readAll() == bytes;
}

bool writeFile(const QString &file, const QByteArray &bytes) {
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

// Writes the fonts into `folder`, leaving files that already hold the same bytes alone.
QStringList writeFonts(const QString &folder, const QList<std::pair<QString, QByteArray>> &fonts) {
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    QStringList files;
    for (const auto &[name, bytes] : fonts) {
        const QString file = QDir(folder).filePath(name);
        if (!sameContent(file, bytes) && !writeFile(file, bytes))
            return {};
        files.append(file);
    }
    return files;
}

PageRendererInterface *renderer(QString *error) {
    static QPluginLoader loader;
    if (loader.isLoaded())
        return qobject_cast<PageRendererInterface *>(loader.instance());
    QStringList tried;
    for (const QString &candidate : PageWriter::pluginCandidates()) {
        // The loader adds the platform's prefix and suffix (libtavlo_pages.so).
        loader.setFileName(candidate);
        if (auto *found = qobject_cast<PageRendererInterface *>(loader.instance()))
            return found;
        tried.append(candidate + QStringLiteral(": ") + loader.errorString());
        loader.unload();
    }
    if (error)
        *error = QStringLiteral("no page renderer plugin:\n") + tried.join(QLatin1Char('\n'));
    return nullptr;
}
} // namespace

QStringList PageWriter::pluginCandidates() {
    const QString file = QLatin1String(pluginName);
    QStringList candidates;
    if (QCoreApplication::instance())
        candidates.append(QDir(QCoreApplication::applicationDirPath())
                              .absoluteFilePath(QStringLiteral("../lib/tavlo/plugins/") + file));
    for (const QString &path : QCoreApplication::libraryPaths())
        candidates.append(QDir(path).absoluteFilePath(file));
    for (QString &candidate : candidates)
        candidate = QDir::cleanPath(candidate);
    candidates.removeDuplicates();
    return candidates;
}

QStringList PageWriter::fontFiles(QString *error) {
    QList<std::pair<QString, QByteArray>> fonts;
    for (const char *face : fontFaces) {
        const QString name = QStringLiteral("Vazirmatn-%1.ttf").arg(QLatin1String(face));
        QByteArray bytes = resourceBytes(QStringLiteral(":/assets/fonts/") + name);
        if (bytes.isEmpty()) {
            if (error)
                *error = QStringLiteral("the font %1 is not in the app's resources").arg(name);
            return {};
        }
        fonts.append({name, std::move(bytes)});
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QStringList files =
        writeFonts(cache.isEmpty() ? QString() : cache + QStringLiteral("/fonts"), fonts);
    if (files.isEmpty()) {
        static QTemporaryDir fallback;
        files = writeFonts(fallback.isValid() ? fallback.path() : QString(), fonts);
    }
    if (files.isEmpty() && error)
        *error = QStringLiteral("the fonts cannot be written to disk");
    return files;
}

QString PageWriter::pageLabel(int page, int pages) {
    if (pages < 2)
        return {};
    return PersianHelper::toPersian(QStringLiteral("صفحه %1 از %2").arg(page).arg(pages));
}

bool PageWriter::write(QIODevice &out, const PageDocument &document, PageFormat format,
                       QString *error) {
    QString why;
    const QStringList fonts = fontFiles(&why);
    PageRendererInterface *pages = fonts.isEmpty() ? nullptr : renderer(&why);
    if (pages)
        why = pages->writePdf(out, document, format, fonts);
    if (error)
        *error = why;
    return why.isEmpty();
}

bool PageWriter::write(const QString &path, const PageDocument &document, PageFormat format,
                       QString *error) {
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    QString why;
    if (!write(file, document, format, &why)) {
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
