#include "asset_image_provider.h"

#include <QImageReader>
#include <QRegularExpression>

namespace {

// The picture at the size an Image's sourceSize asks for; a side of 0 follows the other.
QImage scaledAsAsked(const QImage &image, const QSize &asked) {
    if (image.isNull() || asked == image.size())
        return image;
    if (asked.width() > 0 && asked.height() > 0)
        return image.scaled(asked, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (asked.height() > 0)
        return image.scaledToHeight(asked.height(), Qt::SmoothTransformation);
    if (asked.width() > 0)
        return image.scaledToWidth(asked.width(), Qt::SmoothTransformation);
    return image;
}

} // namespace

AssetImageProvider::AssetImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage AssetImageProvider::requestImage(const QString &id, QSize *size,
                                        const QSize &requestedSize) {
    // Only names of the stored pictures: folders and a name, no dots, so an id cannot reach
    // another resource or the file system.
    static const QRegularExpression name(QStringLiteral("^[a-z_]+(/[a-z_]+)*$"));
    QImage image;
    if (name.match(id).hasMatch()) {
        QImageReader reader(QStringLiteral(":/assets/%1.png").arg(id), QByteArrayLiteral("png"));
        // Not asked of every image plugin first: the name says what it is.
        reader.setAutoDetectImageFormat(false);
        image = scaledAsAsked(reader.read(), requestedSize);
    }
    if (size)
        *size = image.size();
    return image;
}
