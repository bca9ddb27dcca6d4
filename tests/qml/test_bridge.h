#pragma once

#include "memory_settings_store.h"
#include "test_https_server.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <memory>

// What the QML tests reach of the C++ side: the settings store they run on, the addresses
// that the views asked to open, and a local HTTPS server standing in for the website.
class TestBridge : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY openedUrlsChanged)
    Q_PROPERTY(int webRequests READ webRequests NOTIFY webRequestsChanged)

public:
    explicit TestBridge(QObject *parent = nullptr);
    ~TestBridge() override;

    QStringList openedUrls() const { return m_openedUrls; }
    int webRequests() const { return int(m_webServer->requests().size()); }

    Q_INVOKABLE void resetStore();
    Q_INVOKABLE QString storedValue(const QString &key) const;
    Q_INVOKABLE void storeValue(const QString &key, const QString &value);
    Q_INVOKABLE void clearOpenedUrls();
    // How the website's server answers from now on.
    Q_INVOKABLE void setWebReply(int status, int delayMs = 0);

signals:
    void openedUrlsChanged();
    void webRequestsChanged();

private:
    std::shared_ptr<MemorySettingsStore> m_store;
    QStringList m_openedUrls;
    std::unique_ptr<TestHttpsServer> m_webServer;

    // ---- Lifecycle stress (tst_lifecycle_stress.qml): a local price service ----
public:
    // From now on the price service is a local server answering every request after
    // `delayMs`: a price when `status` is 200, else that status.
    Q_INVOKABLE void setApiReply(int status, int delayMs);
    Q_INVOKABLE int apiRequests() const;

private:
    // Drops the endpoint override before the server goes.
    struct ApiServerDeleter {
        void operator()(TestHttpsServer *server) const;
    };
    std::unique_ptr<TestHttpsServer, ApiServerDeleter> m_apiServer;
    // ---- end of lifecycle stress ----
};
