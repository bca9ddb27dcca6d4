#include "https_exchange.h"
#include "https_server.h"
#include "service_api.h"
#include "test_database.h"
#include "test_tls.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

const QByteArray appKey = "Abcdefghijklmnopqrstuvw_9";
const QString pricePath = u"/api/sync_data.php"_qs;
const QString contactPath = u"/api/contact_submit.php"_qs;
const QByteArray jsonType = "application/json; charset=utf-8";

// One instance of the service, in this process, on an ephemeral loopback port.
struct RunningService {
    std::unique_ptr<ServiceStore> store;
    std::unique_ptr<ServiceApi> api;
    std::unique_ptr<HttpsServer> server;
};

QByteArray contactBody(const QString &name, const QString &email, const QString &message) {
    return QJsonDocument(QJsonObject{{"name", name}, {"email", email}, {"message", message}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

// The service over HTTPS as the app sees it, on SQLite or on PostgreSQL (TAVLO_TEST_PG).
class TestServiceEndpoints : public QObject {
    Q_OBJECT

    TestTls _tls;
    std::unique_ptr<TestDatabase> _database;
    std::unique_ptr<RunningService> _service;

    std::unique_ptr<RunningService> start(const ServiceLimits &limits = {0, 0, 60}) {
        ServiceConfig config;
        config.limits = limits;
        config.maxPriceAgeSeconds = 3600;
        QString error;
        auto service = std::make_unique<RunningService>();
        service->store = ServiceStore::open(_database->settings(), &error);
        const auto tls = HttpsServer::tlsFromFiles(_tls.certificateFile(), _tls.keyFile(), &error);
        if (!service->store || !tls) {
            qWarning("%s", qPrintable(error));
            return nullptr;
        }
        service->api = std::make_unique<ServiceApi>(*service->store, AppKey(appKey), config);
        service->server = std::make_unique<HttpsServer>(
            [api = service->api.get()](const HttpRequest &request, const HttpResponder &responder) {
                api->handle(request, responder);
            },
            config.limits);
        if (!service->server->listen(QHostAddress::LocalHost, 0, *tls, &error)) {
            qWarning("%s", qPrintable(error));
            return nullptr;
        }
        return service;
    }

    HttpsClient client(const RunningService &service) const {
        return HttpsClient(service.server->port(), _tls.clientConfiguration());
    }

    qsizetype storedMessageCount() const {
        return _service->store->messages().value_or(QList<StoredMessage>()).size();
    }

private slots:
    void initTestCase() {
        const QString error = _tls.create();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void init() {
        _database = std::make_unique<TestDatabase>();
        QVERIFY2(_database->error().isEmpty(), qPrintable(_database->error()));
        _service = start();
        QVERIFY(_service);
    }

    void cleanup() {
        _service.reset();
        _database.reset();
    }

    void refusals_data() {
        QTest::addColumn<QString>("price"); // none, fresh or stale
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");

        const QByteArray good = contactBody(u"نام"_qs, u"a@b.c"_qs, u"پیام"_qs);
        const QByteArray json = "application/json";
        QTest::newRow("price without key") << "fresh" << QByteArray("GET") << pricePath
                                           << QByteArray() << QByteArray() << QByteArray() << 401;
        QTest::newRow("price with wrong key")
            << "fresh" << QByteArray("GET") << pricePath << QByteArray("Abcdefghijklmnopqrstuvw_8")
            << QByteArray() << QByteArray() << 401;
        QTest::newRow("price with key prefix")
            << "fresh" << QByteArray("GET") << pricePath << appKey.left(24) << QByteArray()
            << QByteArray() << 401;
        QTest::newRow("no price set yet") << "none" << QByteArray("GET") << pricePath << appKey
                                          << QByteArray() << QByteArray() << 503;
        QTest::newRow("price too old") << "stale" << QByteArray("GET") << pricePath << appKey
                                       << QByteArray() << QByteArray() << 503;
        QTest::newRow("price by POST")
            << "fresh" << QByteArray("POST") << pricePath << appKey << json << good << 405;
        QTest::newRow("contact without key")
            << "none" << QByteArray("POST") << contactPath << QByteArray() << json << good << 401;
        QTest::newRow("contact with wrong key") << "none" << QByteArray("POST") << contactPath
                                                << QByteArray("wrong") << json << good << 401;
        QTest::newRow("contact as text") << "none" << QByteArray("POST") << contactPath << appKey
                                         << QByteArray("text/plain") << good << 415;
        QTest::newRow("contact without content type")
            << "none" << QByteArray("POST") << contactPath << appKey << QByteArray() << good << 415;
        QTest::newRow("contact in Latin-1")
            << "none" << QByteArray("POST") << contactPath << appKey
            << QByteArray("application/json; charset=iso-8859-1") << good << 415;
        QTest::newRow("contact as form") << "none" << QByteArray("POST") << contactPath << appKey
                                         << QByteArray("application/x-www-form-urlencoded")
                                         << QByteArray("name=a&email=b&message=c") << 415;
        QTest::newRow("contact not JSON") << "none" << QByteArray("POST") << contactPath << appKey
                                          << json << QByteArray("{name:") << 400;
        QTest::newRow("contact extra member")
            << "none" << QByteArray("POST") << contactPath << appKey << json
            << QByteArray(R"({"name":"a","email":"b","message":"c","x":"d"})") << 400;
        QTest::newRow("contact blank name")
            << "none" << QByteArray("POST") << contactPath << appKey << json
            << contactBody(u"  "_qs, u"b"_qs, u"c"_qs) << 400;
        QTest::newRow("contact by GET") << "none" << QByteArray("GET") << contactPath << appKey
                                        << QByteArray() << QByteArray() << 405;
        QTest::newRow("unknown path") << "fresh" << QByteArray("GET") << u"/api/other.php"_qs
                                      << appKey << QByteArray() << QByteArray() << 404;
    }

    void refusals() {
        QFETCH(QString, price);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(int, status);

        const QDateTime now = QDateTime::currentDateTimeUtc();
        if (price != u"none")
            QVERIFY(_service->store->setPrice(45'000'000,
                                              price == u"fresh" ? now : now.addSecs(-3601)));
        QList<QPair<QByteArray, QByteArray>> headers;
        if (!key.isEmpty())
            headers.append({"X-App-Auth", key});
        if (!contentType.isEmpty())
            headers.append({"Content-Type", contentType});

        const HttpsReply reply = client(*_service).send(method, path, headers, body);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.contentType, jsonType);
        const QJsonObject object = QJsonDocument::fromJson(reply.body).object();
        QCOMPARE(object.value("status").toString(), u"error"_qs);
        QVERIFY(!object.contains("gold_18k_rial"));
        QCOMPARE(storedMessageCount(), 0);
    }

    void priceReply() {
        const QDateTime setAt = QDateTime::currentDateTimeUtc().addSecs(-3500);
        QVERIFY(_service->store->setPrice(41'000'000, setAt.addSecs(-10)));
        QVERIFY(_service->store->setPrice(1'234'567'890, setAt));

        const HttpsReply reply = client(*_service).send("GET", pricePath, {{"X-App-Auth", appKey}});
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.contentType, jsonType);
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(reply.body, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(object.size(), 3);
        QCOMPARE(object.value("status").toString(), u"successful"_qs);
        QVERIFY(object.value("gold_18k_rial").isDouble());
        QCOMPARE(object.value("gold_18k_rial").toInteger(), 1'234'567'890);
        QVERIFY(reply.body.contains("\"gold_18k_rial\":1234567890,"));
        const QDateTime updatedAt =
            QDateTime::fromString(object.value("updated_at").toString(), Qt::ISODate);
        QCOMPARE(updatedAt, setAt.addMSecs(-setAt.time().msec()));
    }

    void contactIsStoredExactly_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("message");

        QTest::newRow("Persian, as the app sends it")
            << QByteArray("application/json") << u"مریم احمدی"_qs << u"maryam@example.com"_qs
            << u"سلام\nلطفاً قیمت سکه را هم اضافه کنید."_qs;
        QTest::newRow("charset named")
            << QByteArray("Application/JSON; charset=\"UTF-8\"") << u" Ali "_qs
            << u"ali@example.com"_qs << QString::fromUtf8("\xF0\x9F\x91\x8D ok");
        QTest::newRow("longest texts") << QByteArray("application/json") << QString(200, u'ن')
                                       << QString(320, u'e') << QString(10000, u'پ');
    }

    void contactIsStoredExactly() {
        QFETCH(QByteArray, contentType);
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, message);

        const QDateTime before = QDateTime::currentDateTimeUtc();
        const HttpsReply reply = client(*_service).send(
            "POST", contactPath, {{"Content-Type", contentType}, {"X-App-Auth", appKey}},
            contactBody(name, email, message));
        const QDateTime after = QDateTime::currentDateTimeUtc();
        QCOMPARE(reply.status, 200);

        const auto stored = _service->store->messages();
        QVERIFY(stored && stored->size() == 1);
        QCOMPARE(stored->first().content, (ContactMessage{name, email, message}));
        QCOMPARE(stored->first().receivedAt.timeSpec(), Qt::UTC);
        QVERIFY(stored->first().receivedAt >= before.addMSecs(-1));
        QVERIFY(stored->first().receivedAt <= after);
    }

    void websiteRoot() {
        const HttpsReply reply = client(*_service).send("GET", u"/"_qs, {});
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.contentType, QByteArray("text/html; charset=utf-8"));
        const QString page = QString::fromUtf8(reply.body);
        QVERIFY(page.contains(u"<html lang=\"fa\" dir=\"rtl\">"_qs));
        QVERIFY(page.contains(u"تاولو"_qs));
    }

    void protocolRefusals_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("statusLine");

        const QByteArray post = "POST /api/contact_submit.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "X-App-Auth: " +
                                appKey + "\r\nContent-Type: application/json\r\n";
        QTest::newRow("body over 64 KiB")
            << (post + "Content-Length: 65537\r\n\r\n" + QByteArray(65537, ' '))
            << QByteArray("HTTP/1.1 413 ");
        QTest::newRow("huge body announced, waiting for 100 Continue")
            << (post + "Content-Length: 999999999\r\nExpect: 100-continue\r\n\r\n")
            << QByteArray("HTTP/1.1 413 ");
        QTest::newRow("length beside chunks")
            << (post +
                "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n")
            << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("two different lengths")
            << (post + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}")
            << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("head over 16 KiB")
            << ("GET / HTTP/1.1\r\nHost: x\r\nX-Filler: " + QByteArray(17000, 'f') + "\r\n\r\n")
            << QByteArray("HTTP/1.1 431 ");
        QTest::newRow("no Host") << QByteArray("GET / HTTP/1.1\r\n\r\n")
                                 << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("absolute target")
            << QByteArray("GET https://127.0.0.1/ HTTP/1.1\r\nHost: x\r\n\r\n")
            << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("HTTP/2 text")
            << QByteArray("GET / HTTP/2.0\r\nHost: x\r\n\r\n") << QByteArray("HTTP/1.1 505 ");
    }

    void protocolRefusals() {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, statusLine);
        const QByteArray response = client(*_service).sendRaw(request);
        QVERIFY2(response.startsWith(statusLine), response.left(200).constData());
        QVERIFY(response.contains("Connection: close\r\n"));
        QCOMPARE(storedMessageCount(), 0);
    }

    void pipelinedRequestsAreAnsweredInOrder() {
        const QByteArray body = contactBody(u"a"_qs, u"b"_qs, u"c"_qs);
        const QByteArray response = client(*_service).sendRaw(
            "GET /api/sync_data.php HTTP/1.1\r\nHost: x\r\n\r\n"
            "POST /api/contact_submit.php HTTP/1.1\r\nHost: x\r\nX-App-Auth: " +
            appKey + "\r\nContent-Type: application/json\r\nContent-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body +
            "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        const qsizetype first = response.indexOf("HTTP/1.1 401 ");
        const qsizetype second = response.indexOf("HTTP/1.1 200 ", first);
        const qsizetype third = response.indexOf("HTTP/1.1 200 ", second + 1);
        QVERIFY2(first == 0 && second > first && third > second, response.left(300).constData());
        QVERIFY(response.endsWith("</html>\n"));
        QCOMPARE(storedMessageCount(), 1);
    }

    void rateLimitIsSharedBetweenInstances() {
        // Two instances on one database, as behind a load balancer. A day-long window keeps
        // the counts of this test in one window.
        _service.reset();
        const ServiceLimits limits{3, 2, 24 * 60 * 60};
        auto first = start(limits);
        auto second = start(limits);
        QVERIFY(first && second);
        QVERIFY(first->store->setPrice(45'000'000, QDateTime::currentDateTimeUtc()));

        // Instances share their counts once a second; here, at once after every request.
        const auto send = [&](RunningService &to, const QByteArray &method, const QString &path,
                              const QList<QPair<QByteArray, QByteArray>> &headers,
                              const QByteArray &body = {}) {
            const HttpsReply reply = client(to).send(method, path, headers, body);
            first->api->shareRequestCountsNow();
            second->api->shareRequestCountsNow();
            return reply;
        };
        const QList<QPair<QByteArray, QByteArray>> key{{"X-App-Auth", appKey}};
        QCOMPARE(send(*first, "GET", pricePath, key).status, 200);
        QCOMPARE(send(*second, "GET", pricePath, {}).status, 401); // counted as well
        QCOMPARE(send(*first, "GET", pricePath, key).status, 200);
        const HttpsReply limited = send(*second, "GET", pricePath, key);
        QCOMPARE(limited.status, 429);
        QCOMPARE(limited.contentType, jsonType);
        QVERIFY(limited.header("Retry-After").toInt() > 0);

        // The contact endpoint has its own count.
        const QList<QPair<QByteArray, QByteArray>> post{{"X-App-Auth", appKey},
                                                        {"Content-Type", "application/json"}};
        const QByteArray body = contactBody(u"a"_qs, u"b"_qs, u"c"_qs);
        QCOMPARE(send(*second, "POST", contactPath, post, body).status, 200);
        QCOMPARE(send(*first, "POST", contactPath, post, body).status, 200);
        QCOMPARE(send(*first, "POST", contactPath, post, body).status, 429);
        QCOMPARE(first->store->messages().value_or(QList<StoredMessage>()).size(), 2);
    }

    void concurrentPostsAreAllStored() {
        // Each message on a connection of its own, all under way at once.
        constexpr int count = 50;
        std::vector<std::unique_ptr<QNetworkAccessManager>> managers;
        std::vector<std::unique_ptr<QNetworkReply>> replies;
        QSet<QString> sent;
        const HttpsClient https = client(*_service);
        for (int i = 0; i < count; ++i) {
            managers.push_back(std::make_unique<QNetworkAccessManager>());
            const QString text = u"پیام شماره %1"_qs.arg(i);
            sent.insert(text);
            replies.emplace_back(
                https.start(*managers.back(), "POST", contactPath,
                            {{"X-App-Auth", appKey}, {"Content-Type", "application/json"}},
                            contactBody(u"name"_qs, u"e@x"_qs, text)));
        }
        for (const auto &reply : replies) {
            if (!reply->isFinished())
                QVERIFY(QSignalSpy(reply.get(), &QNetworkReply::finished).wait(30000));
            QCOMPARE(HttpsClient::collect(reply.get()).status, 200);
        }

        const auto stored = _service->store->messages();
        QVERIFY(stored.has_value());
        QCOMPARE(stored->size(), count);
        QSet<QString> received;
        for (const StoredMessage &message : *stored)
            received.insert(message.content.message);
        QCOMPARE(received, sent);
    }
};

QTEST_GUILESS_MAIN(TestServiceEndpoints)
#include "tst_service_endpoints.moc"
