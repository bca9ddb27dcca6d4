#include "platform/platform_browser.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID) && !defined(Q_OS_IOS)
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString executable(const QString &program) {
    return program.isEmpty() ? QString() : QStandardPaths::findExecutable(program);
}
} // namespace

// The same programs, in the same order, that Qt's generic Unix services try for a web address;
// inside a sandbox Qt asks the desktop portal instead, which always answers.
PlatformOpener platformOpener(bool webAddress) {
    if (QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP"))
        return {PlatformOpener::Way::Desktop, {}};
    if (const QString xdgOpen = executable(QStringLiteral("xdg-open")); !xdgOpen.isEmpty())
        return {PlatformOpener::Way::XdgOpen, xdgOpen};
    if (!webAddress)
        return {};
    for (const char *variable : {"DEFAULT_BROWSER", "BROWSER"}) {
        if (const QString browser = executable(qEnvironmentVariable(variable)); !browser.isEmpty())
            return {PlatformOpener::Way::Browser, browser};
    }
    for (const char *name : {"google-chrome", "firefox", "mozilla", "opera"}) {
        if (const QString browser = executable(QString::fromLatin1(name)); !browser.isEmpty())
            return {PlatformOpener::Way::Browser, browser};
    }
    return {};
}
#else
// Windows and macOS always register handlers for web addresses, files and folders with the
// shell, and report through QDesktopServices whether one took the address.
PlatformOpener platformOpener(bool) {
    return {PlatformOpener::Way::Desktop, {}};
}
#endif
