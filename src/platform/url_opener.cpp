#include "platform/url_opener.h"

#include "platform/platform_browser.h"

#include <QDesktopServices>

namespace {
UrlOpener::Handler &handlerSlot() {
    static UrlOpener::Handler handler;
    return handler;
}
} // namespace

bool UrlOpener::canOpen(const QUrl &url) {
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return false;
    return handlerSlot() || platformOpensWebAddresses();
}

void UrlOpener::open(const QUrl &url) {
    if (!canOpen(url))
        return;
    if (const auto &handler = handlerSlot())
        handler(url);
    else
        QDesktopServices::openUrl(url);
}

UrlOpener::Handler UrlOpener::setHandler(Handler handler) {
    return std::exchange(handlerSlot(), std::move(handler));
}
