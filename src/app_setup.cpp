#include "app_setup.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void prepareApplication() {
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;

    for (const char *face : {"Light", "Regular", "Bold", "ExtraBold", "Black"})
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/assets/fonts/Vazirmatn-%1.ttf").arg(QLatin1String(face)));
    QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/MaterialIconsRound.ttf"));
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
