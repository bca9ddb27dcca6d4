#include "test_bridge.h"

#include "utils/url_opener.h"

TestBridge::TestBridge(QObject *parent) : QObject(parent)
{
    resetStore();
    UrlOpener::setHandler([this](const QUrl &url) {
        m_openedUrls << url.toString();
        emit openedUrlsChanged();
        return true;
    });
}

TestBridge::~TestBridge()
{
    UrlOpener::setHandler({});
}

void TestBridge::resetStore()
{
    m_store = std::make_shared<MemorySettingsStore>();
    SettingsStore::setInstance(m_store);
}

QString TestBridge::storedValue(const QString &key) const
{
    return m_store->values.value(key, QStringLiteral("<absent>"));
}

void TestBridge::storeValue(const QString &key, const QString &value)
{
    m_store->values.insert(key, value);
}

void TestBridge::clearOpenedUrls()
{
    m_openedUrls.clear();
    emit openedUrlsChanged();
}
