#include "platform/platform_browser.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID) && !defined(Q_OS_IOS)
#include <QFileInfo>
#include <QStandardPaths>

namespace {
bool isExecutable(const QString &program) {
    return !program.isEmpty() && !QStandardPaths::findExecutable(program).isEmpty();
}
} // namespace

// The same programs, in the same order, that Qt's generic Unix services try for a web address;
// inside a sandbox Qt asks the desktop portal instead, which always answers.
bool platformOpensWebAddresses() {
    if (QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP"))
        return true;
    if (isExecutable(QStringLiteral("xdg-open")))
        return true;
    for (const char *variable : {"DEFAULT_BROWSER", "BROWSER"}) {
        if (isExecutable(qEnvironmentVariable(variable)))
            return true;
    }
    for (const char *browser : {"google-chrome", "firefox", "mozilla", "opera"}) {
        if (isExecutable(QString::fromLatin1(browser)))
            return true;
    }
    return false;
}
#else
// Windows and macOS always register a handler for https addresses with the shell.
bool platformOpensWebAddresses() {
    return true;
}
#endif
