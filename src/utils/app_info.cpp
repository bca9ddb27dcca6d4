#include "utils/app_info.h"

#include "build_config.h"

#include <QVariantMap>

QString AppInfo::version() {
    return QString::fromLatin1(BuildConfig::version);
}

bool AppInfo::developmentBuild() {
    return BuildConfig::developmentBuild;
}

QVariantList AppInfo::screens() {
    const auto screen = [](const QString &title, const QString &icon, const QString &file) {
        return QVariantMap{{QStringLiteral("title"), title},
                           {QStringLiteral("icon"), icon},
                           {QStringLiteral("file"), file}};
    };
    return {screen(QStringLiteral("صفحه اصلی"), QStringLiteral("home"),
                   QStringLiteral("../screens/HomeScreen.qml")),
            screen(QStringLiteral("درباره اپلیکیشن"), QStringLiteral("info_outline"),
                   QStringLiteral("../screens/AboutAppScreen.qml")),
            screen(QStringLiteral("تماس با ما"), QStringLiteral("contact_support"),
                   QStringLiteral("../screens/ContactUsScreen.qml"))};
}
