#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

// Opens web addresses in the system's browser, after asking whether it can.
class UrlOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A well-formed https address, and something to open it with: a test's handler or a
    // program of the platform's.
    Q_INVOKABLE static bool canOpen(const QUrl &url);
    // Asks first and does nothing, silently, on a no; the outcome of the opening is ignored.
    Q_INVOKABLE static void open(const QUrl &url);

    // Where opening goes; tests replace it. An empty handler restores the platform's.
    using Handler = std::function<bool(const QUrl &)>;
    static Handler setHandler(Handler handler);
};
