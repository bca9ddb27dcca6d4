#include "test_bridge.h"

#include "services/service_endpoint.h"
#include "utils/url_opener.h"

TestBridge::TestBridge(QObject *parent)
    : QObject(parent)
    , m_webServer(std::make_unique<TestHttpsServer>()) {
    ServiceEndpoint::overrideWeb(m_webServer->endpoint());
    connect(m_webServer.get(), &TestHttpsServer::requestReceived, this,
            &TestBridge::webRequestsChanged);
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
    ServiceEndpoint::overrideWeb(std::nullopt);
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

void TestBridge::setWebReply(int status, int delayMs) {
    CannedReply reply = CannedReply::json({}, status);
    reply.delay = std::chrono::milliseconds(delayMs);
    m_webServer->setReply(reply);
}

// ---- Lifecycle stress (tst_lifecycle_stress.qml): a local price service ----

void TestBridge::ApiServerDeleter::operator()(TestHttpsServer *server) const {
    ServiceEndpoint::overrideApi(std::nullopt);
    std::default_delete<TestHttpsServer>()(server);
}

void TestBridge::setApiReply(int status, int delayMs) {
    if (!m_apiServer) {
        m_apiServer.reset(new TestHttpsServer);
        ServiceEndpoint::overrideApi(m_apiServer->endpoint());
    }
    CannedReply reply =
        status == 200 ? CannedReply::json(R"({"status":"successful","gold_18k_rial":45000000})")
                      : CannedReply::json({}, status);
    reply.delay = std::chrono::milliseconds(delayMs);
    m_apiServer->setReply(reply);
}

int TestBridge::apiRequests() const {
    return m_apiServer ? int(m_apiServer->requests().size()) : 0;
}
// ---- end of lifecycle stress ----
