#pragma once

#include "memory_settings_store.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <memory>

// What the QML tests reach of the C++ side: the settings store they run on and the
// addresses that the views asked to open.
class TestBridge : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY openedUrlsChanged)

public:
    explicit TestBridge(QObject *parent = nullptr);
    ~TestBridge() override;

    QStringList openedUrls() const { return m_openedUrls; }

    Q_INVOKABLE void resetStore();
    Q_INVOKABLE QString storedValue(const QString &key) const;
    Q_INVOKABLE void storeValue(const QString &key, const QString &value);
    Q_INVOKABLE void clearOpenedUrls();

signals:
    void openedUrlsChanged();

private:
    std::shared_ptr<MemorySettingsStore> m_store;
    QStringList m_openedUrls;
};
