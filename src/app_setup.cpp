#include "app_setup.h"
#include "views/asset_image_provider.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QResource>
#include <QTranslator>

namespace {

// The fonts are stored uncompressed in the executable, so the font database can read them
// where they lie instead of keeping a copy of each on the heap.
void addBundledFont(const QString &path) {
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                    static_cast<qsizetype>(resource.size())));
    else
        QFontDatabase::addApplicationFont(path);
}

} // namespace

void prepareApplication() {
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;

    // Small images share one texture atlas, which Qt Quick sizes from the window: 2048 x 1024
    // at the default size, 8 MiB of texture and more than its size again in a software
    // renderer's copies. Ours are a 96 px logo and three 66 px shadows, so a 512 px square is
    // ample; an image that does not fit gets a texture of its own. A value set from outside wins.
    for (const char *side : {"QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT"})
        if (!qEnvironmentVariableIsSet(side))
            qputenv(side, QByteArrayLiteral("512"));

    // Text drawn by the platform's own rasteriser, as desktop programs draw it: sharp at the
    // small sizes of a form, and with no distance field to compute for each glyph of five
    // weights before the first frame.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);

    for (const char *face : {"Light", "Regular", "Bold", "ExtraBold", "Black"})
        addBundledFont(QStringLiteral(":/assets/fonts/Vazirmatn-%1.ttf").arg(QLatin1String(face)));
    addBundledFont(QStringLiteral(":/assets/fonts/MaterialIconsRound.ttf"));
    QFont font(QStringLiteral("Vazirmatn"));
    font.setFamilies({QStringLiteral("Vazirmatn"), QStringLiteral("sans-serif")});
    QGuiApplication::setFont(font);

    const QLocale persian(QLocale::Persian, QLocale::Iran);
    QLocale::setDefault(persian);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);

    // The toolkit's own texts in Persian, where the platform ships them.
    static QTranslator translator;
    if (translator.load(persian, QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

void prepareEngine(QQmlEngine &engine) {
    engine.addImportPath(QStringLiteral("qrc:/"));
    // The engine owns and deletes the provider.
    engine.addImageProvider(AssetImageProvider::providerId, new AssetImageProvider);
}
