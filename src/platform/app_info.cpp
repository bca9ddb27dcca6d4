#include "platform/app_info.h"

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
                   QStringLiteral("../screens/home/HomeScreen.qml")),
            screen(QStringLiteral("درباره اپلیکیشن"), QStringLiteral("info_outline"),
                   QStringLiteral("../screens/about/AboutAppScreen.qml")),
            screen(QStringLiteral("تماس با ما"), QStringLiteral("contact_support"),
                   QStringLiteral("../screens/contact/ContactUsScreen.qml")),
            // Added after the first three, so their shortcuts (Ctrl+1…3) stay as they were.
            screen(QStringLiteral("برآورد"), QStringLiteral("receipt_long"),
                   QStringLiteral("../screens/estimate/EstimateScreen.qml")),
            screen(QStringLiteral("تنظیمات فروشگاه"), QStringLiteral("storefront"),
                   QStringLiteral("../screens/shop/ShopSettingsScreen.qml")),
            screen(QStringLiteral("تاریخچه"), QStringLiteral("history"),
                   QStringLiteral("../screens/history/HistoryScreen.qml"))};
}

QVariantList AppInfo::shortcuts() {
    const auto shortcut = [](const QString &keys, const QString &action) {
        return QVariantMap{{QStringLiteral("keys"), keys}, {QStringLiteral("action"), action}};
    };
    const QVariantList screenList = screens();
    QVariantList list{
        shortcut(QStringLiteral("Ctrl+Enter"), QStringLiteral("محاسبه نهایی")),
        shortcut(QStringLiteral("F5"), QStringLiteral("دریافت دوباره قیمت")),
        shortcut(QStringLiteral("Ctrl+Shift+A"), QStringLiteral("افزودن نتیجه به برآورد"))};
    for (qsizetype i = 0; i < screenList.size(); ++i)
        list.append(shortcut(QStringLiteral("Ctrl+%1").arg(i + 1),
                             screenList[i].toMap().value(QStringLiteral("title")).toString()));
    list.append(shortcut(QStringLiteral("Ctrl+T"), QStringLiteral("تغییر حالت روشن و تیره")));
    list.append(shortcut(QStringLiteral("Esc"), QStringLiteral("بستن منو یا پنجره")));
    return list;
}
