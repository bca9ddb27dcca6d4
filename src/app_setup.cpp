#include "app_setup.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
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
