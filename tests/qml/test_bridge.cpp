#include "test_bridge.h"

#include "services/service_endpoint.h"
#include "utils/url_opener.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

TestBridge::TestBridge(QObject *parent)
    : QObject(parent)
    , m_webServer(std::make_unique<TestHttpsServer>())
    , m_apiServer(std::make_unique<TestHttpsServer>()) {
    ServiceEndpoint::overrideWeb(m_webServer->endpoint());
    ServiceEndpoint::overrideApi(m_apiServer->endpoint());
    connect(m_webServer.get(), &TestHttpsServer::requestReceived, this,
            &TestBridge::webRequestsChanged);
    connect(m_apiServer.get(), &TestHttpsServer::requestReceived, this,
            &TestBridge::priceRequestsChanged);
    m_store = std::make_shared<MemorySettingsStore>();
    SettingsStore::setInstance(m_store);
    UrlOpener::setHandler([this](const QUrl &url) {
        m_openedUrls << url.toString();
        emit openedUrlsChanged();
        return true;
    });
}

TestBridge::~TestBridge() {
    UrlOpener::setHandler({});
    ServiceEndpoint::overrideWeb(std::nullopt);
    ServiceEndpoint::overrideApi(std::nullopt);
}

// Emptied in place: the theme store made at start-up keeps writing into the same store.
void TestBridge::resetStore() {
    m_store->values.clear();
    m_store->failReads = false;
    m_store->failWrites = false;
    m_store->writeLog.clear();
    m_store->beforeWrite = {};
}

QString TestBridge::storedValue(const QString &key) const {
    return m_store->values.value(key, QStringLiteral("<absent>"));
}

void TestBridge::storeValue(const QString &key, const QString &value) {
    m_store->values.insert(key, value);
}

void TestBridge::clearOpenedUrls() {
    m_openedUrls.clear();
    emit openedUrlsChanged();
}

void TestBridge::setWebReply(int status, int delayMs) {
    CannedReply reply = CannedReply::json({}, status);
    reply.delay = std::chrono::milliseconds(delayMs);
    m_webServer->setReply(reply);
}

void TestBridge::setPriceReply(int status, const QString &body, int delayMs) {
    CannedReply reply = CannedReply::json(body.toUtf8(), status);
    reply.delay = std::chrono::milliseconds(delayMs);
    m_apiServer->setReply(reply);
}

void TestBridge::typeText(const QString &text) {
    QWindow *window = QGuiApplication::focusWindow();
    if (!window)
        return;
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
