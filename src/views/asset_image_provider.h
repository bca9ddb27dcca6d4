#pragma once

#include <QQuickImageProvider>

// The app's own pictures ("image://asset/icon/tavlo_logo" is :/assets/icon/tavlo_logo.png),
// read as PNG by name. An Image given a qrc: URL has its format guessed by asking every image
// plugin, which loads the GIF, ICO and JPEG plugins (and libjpeg) into a process that shows
// none of those.
class AssetImageProvider : public QQuickImageProvider {
public:
    static constexpr QLatin1StringView providerId{"asset"};

    AssetImageProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
