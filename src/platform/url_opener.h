#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

// Opens web addresses in the system's browser, and local files and folders in the programs
// the desktop opens them with, after asking whether anything can. Whatever the opening
// program prints is discarded, never reaching the app's standard error; when nothing can open
// the address, or the program reports that it could not, openFailed() says so once, in
// Persian, for the window to show.
class UrlOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit UrlOpener(QObject *parent = nullptr);
    // Programs still running are stopped and reaped: xdg-open waits for a browser it started,
    // which goes on by itself.
    ~UrlOpener() override;

    // A well-formed https address, or a local file or folder that exists, and something to
    // open it with: a test's handler or a program of the platform's.
    Q_INVOKABLE static bool canOpen(const QUrl &url);
    // Asks first; a no is reported as a failure.
    Q_INVOKABLE void open(const QUrl &url);

    // What openFailed() says for an address.
    static QString failureText(const QUrl &url);

    // Where opening goes; tests replace it. False is a failure. An empty handler restores the
    // platform's.
    using Handler = std::function<bool(const QUrl &)>;
    static Handler setHandler(Handler handler);

signals:
    void openFailed(const QString &message);

private:
    void runQuietly(const QString &program, const QUrl &url);
};
