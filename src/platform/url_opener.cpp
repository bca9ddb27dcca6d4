#include "platform/url_opener.h"

#include "platform/platform_browser.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace {
UrlOpener::Handler &handlerSlot() {
    static UrlOpener::Handler handler;
    return handler;
}

bool isWebAddress(const QUrl &url) {
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

bool isLocalPlace(const QUrl &url) {
    return url.isValid() && url.isLocalFile() && QFileInfo::exists(url.toLocalFile());
}

// A program that gets no input and whose output goes nowhere.
void quieten(QProcess &process, const QString &program, const QUrl &url) {
    process.setProgram(program);
    process.setArguments(
        {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
}
} // namespace

UrlOpener::UrlOpener(QObject *parent)
    : QObject(parent) {}

UrlOpener::~UrlOpener() {
    for (QProcess *process : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        disconnect(process, nullptr, this, nullptr);
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(1000);
        }
    }
}

bool UrlOpener::canOpen(const QUrl &url) {
    const bool web = isWebAddress(url);
    if (!web && !isLocalPlace(url))
        return false;
    return handlerSlot() || platformOpener(web).way != PlatformOpener::Way::None;
}

QString UrlOpener::failureText(const QUrl &url) {
    if (!url.isLocalFile())
        return QStringLiteral("مرورگری برای باز کردن این پیوند پیدا نشد");
    const QFileInfo place(url.toLocalFile());
    if (!place.exists())
        return QStringLiteral("این فایل یا پوشه دیگر پیدا نمی‌شود");
    if (place.isDir())
        return QStringLiteral(
            "برنامه‌ای برای باز کردن این پوشه پیدا نشد");
    return QStringLiteral(
        "برنامه‌ای برای باز کردن این فایل پیدا نشد");
}

void UrlOpener::open(const QUrl &url) {
    if (!canOpen(url)) {
        emit openFailed(failureText(url));
        return;
    }
    if (const auto &handler = handlerSlot()) {
        if (!handler(url))
            emit openFailed(failureText(url));
        return;
    }
    const PlatformOpener opener = platformOpener(isWebAddress(url));
    switch (opener.way) {
    case PlatformOpener::Way::XdgOpen:
        runQuietly(opener.program, url);
        return;
    case PlatformOpener::Way::Browser: {
        // The browser itself: it runs as long as the user keeps it, so it is not the app's
        // child, and only its start can be known.
        QProcess browser;
        quieten(browser, opener.program, url);
        if (!browser.startDetached())
            emit openFailed(failureText(url));
        return;
    }
    case PlatformOpener::Way::Desktop:
        if (!QDesktopServices::openUrl(url))
            emit openFailed(failureText(url));
        return;
    case PlatformOpener::Way::None:
        emit openFailed(failureText(url));
        return;
    }
}

// xdg-open reports by its exit status whether anything took the address (3 when no program
// was found, 4 when the one it ran failed); it may keep running while the browser it started
// does.
void UrlOpener::runQuietly(const QString &program, const QUrl &url) {
    auto *process = new QProcess(this); // a child until it has finished
    quieten(*process, program, url);
    connect(process, &QProcess::finished, this,
            [this, process, url](int exitCode, QProcess::ExitStatus status) {
                process->deleteLater();
                if (status != QProcess::NormalExit || exitCode != 0)
                    emit openFailed(failureText(url));
            });
    connect(process, &QProcess::errorOccurred, this,
            [this, process, url](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return;
                process->deleteLater();
                emit openFailed(failureText(url));
            });
    process->start();
}

UrlOpener::Handler UrlOpener::setHandler(Handler handler) {
    return std::exchange(handlerSlot(), std::move(handler));
}
