#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Carries a screen's request for a top banner to the window, whose overlay shows it; the
// banner then lives on its own, even after the screen that asked is gone.
class NotificationCenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE void showTop(const QString &message, bool isError = false) {
        emit topRequested(message, isError);
    }

signals:
    void topRequested(const QString &message, bool isError);
};
