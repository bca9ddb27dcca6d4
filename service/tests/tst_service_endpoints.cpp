#include "https_exchange.h"
#include "https_server.h"
#include "service_api.h"
#include "test_database.h"
#include "test_tls.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSslCipher>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTest>

#include <sys/socket.h>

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

    std::unique_ptr<RunningService> start(const ServiceLimits &limits = {0, 0, 60},
                                          const QHostAddress &trustedProxy = {}) {
        ServiceConfig config;
        config.limits = limits;
        config.trustedProxy = trustedProxy;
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
        QVERIFY(reply.header("Strict-Transport-Security").startsWith("max-age="));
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
        QTest::newRow("two Hosts") << QByteArray("GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n")
                                   << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("CR in a header value")
            << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nX-A: a\rb\r\n\r\n")
            << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("HTTP/2 text")
            << QByteArray("GET / HTTP/2.0\r\nHost: x\r\n\r\n") << QByteArray("HTTP/1.1 505 ");
        // NUL (written @ here): the library would hand over the value only up to it.
        const auto withNul = [](QByteArray request) { return request.replace('@', '\0'); };
        QTest::newRow("NUL inside a header value")
            << withNul("GET / HTTP/1.1\r\nHost: x\r\nX-A: a@b\r\n\r\n")
            << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("NUL ending a header value")
            << withNul("GET / HTTP/1.1\r\nX-A: ab@\r\nHost: x\r\n\r\n")
            << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("NUL starting the last header's value")
            << withNul("GET / HTTP/1.1\r\nHost: x\r\nX-App-Auth: @" + appKey + "\r\n\r\n")
            << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("NUL on LF-ended lines")
            << withNul("GET / HTTP/1.1\nHost: x\nX-A: a@b\n\n") << QByteArray("HTTP/1.1 400 ");
    }

    void protocolRefusals() {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, statusLine);
        const QByteArray response = client(*_service).sendRaw(request);
        QVERIFY2(response.startsWith(statusLine), response.left(200).constData());
        QVERIFY(response.contains("Connection: close\r\n"));
        QCOMPARE(storedMessageCount(), 0);
    }

    void protocolAnswers_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("statusLine");
        QTest::addColumn<bool>("withPage"); // the root page's text follows
        QTest::addColumn<int>("stored");

        const QByteArray body = contactBody(u"a"_qs, u"b"_qs, u"c"_qs);
        QTest::newRow("HEAD of the root page")
            << QByteArray("HEAD / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
            << QByteArray("HTTP/1.1 200 ") << false << 0;
        QTest::newRow("lines ended by LF alone")
            << QByteArray("GET / HTTP/1.1\nHost: x\nConnection: close\n\n")
            << QByteArray("HTTP/1.1 200 ") << true << 0;
        QTest::newRow("white space around values, line ends mixed")
            << QByteArray("GET / HTTP/1.1\r\nHost:x \t\nX-A:    a b  \r\nConnection: close\n\r\n")
            << QByteArray("HTTP/1.1 200 ") << true << 0;
        QTest::newRow("chunked body")
            << ("POST /api/contact_submit.php HTTP/1.1\r\nHost: x\r\nX-App-Auth: " + appKey +
                "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n"
                "Connection: close\r\n\r\n" +
                QByteArray::number(body.size() - 5, 16) + "\r\n" + body.chopped(5) + "\r\n5\r\n" +
                body.right(5) + "\r\n0\r\n\r\n")
            << QByteArray("HTTP/1.1 200 ") << false << 1;
    }

    void protocolAnswers() {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, statusLine);
        QFETCH(bool, withPage);
        QFETCH(int, stored);
        const QByteArray response = client(*_service).sendRaw(request);
        QVERIFY2(response.startsWith(statusLine), response.left(200).constData());
        QCOMPARE(response.endsWith("</html>\n"), withPage);
        QCOMPARE(storedMessageCount(), stored);
    }

    void replyArrivesAfterTheClientHalfCloses() {
        // The client sends its request and at once ends its side of the connection.
        QSslSocket socket;
        socket.setSslConfiguration(_tls.clientConfiguration());
        QSignalSpy encrypted(&socket, &QSslSocket::encrypted);
        socket.connectToHostEncrypted(u"127.0.0.1"_qs, _service->server->port());
        QVERIFY(encrypted.wait(10000));
        socket.write("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(socket.encryptedBytesToWrite() == 0 && socket.bytesToWrite() == 0,
                                 10000);
        QCOMPARE(::shutdown(int(socket.socketDescriptor()), SHUT_WR), 0);
        QByteArray received;
        QTRY_VERIFY_WITH_TIMEOUT((received += socket.readAll(), received.endsWith("</html>\n")),
                                 10000);
        QVERIFY(received.startsWith("HTTP/1.1 200 "));
    }

    void tlsSuites_data() {
        QTest::addColumn<QString>("cipher"); // OpenSSL's name of a TLS 1.2 suite
        QTest::addColumn<bool>("accepted");
        QTest::newRow("ECDHE with AES-GCM") << u"ECDHE-ECDSA-AES128-GCM-SHA256"_qs << true;
        QTest::newRow("ECDHE with ChaCha20-Poly1305")
            << u"ECDHE-ECDSA-CHACHA20-POLY1305"_qs << true;
        QTest::newRow("ECDHE with AES-CBC") << u"ECDHE-ECDSA-AES128-SHA"_qs << false;
        QTest::newRow("ECDHE with AES-CBC, SHA-384") << u"ECDHE-ECDSA-AES256-SHA384"_qs << false;
    }

    void tlsSuites() {
        QFETCH(QString, cipher);
        QFETCH(bool, accepted);
        QSslConfiguration tls = _tls.clientConfiguration();
        tls.setProtocol(QSsl::TlsV1_2);
        const QSslCipher suite(cipher);
        QVERIFY(!suite.isNull());
        tls.setCiphers({suite});
        QSslSocket socket;
        socket.setSslConfiguration(tls);
        QSignalSpy encrypted(&socket, &QSslSocket::encrypted);
        QSignalSpy failed(&socket, &QSslSocket::errorOccurred);
        socket.connectToHostEncrypted(u"127.0.0.1"_qs, _service->server->port());
        QTRY_VERIFY_WITH_TIMEOUT(!encrypted.isEmpty() || !failed.isEmpty(), 10000);
        QCOMPARE(!encrypted.isEmpty(), accepted);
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

    // Under attack and faults: after or during each, an ordinary client is answered.

    void handshakesEndingEarlyLeaveTheServiceAccepting() {
        // Each connection starts a TLS handshake and ends it half-way.
        const QByteArray helloStart("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11);
        for (int round = 0; round < 4; ++round) {
            std::vector<std::unique_ptr<QTcpSocket>> sockets;
            for (int i = 0; i < 25; ++i) {
                sockets.push_back(std::make_unique<QTcpSocket>());
                sockets.back()->connectToHost(QHostAddress::LocalHost, _service->server->port());
            }
            for (const auto &socket : sockets) {
                QVERIFY(socket->waitForConnected(10000));
                socket->write(helloStart);
                socket->flush();
            }
            sockets.clear(); // closes them all
        }
        QCOMPARE(client(*_service).send("GET", u"/"_qs, {}).status, 200);
    }

    void stoppingWhileConnectionsComeAndGo() {
        // The server is stopped while its threads are still busy with connections that just
        // opened and closed; that must neither abort the process nor leave it hanging.
        _service.reset();
        for (int round = 0; round < 50; ++round) {
            auto service = start();
            QVERIFY(service);
            std::vector<std::unique_ptr<QTcpSocket>> sockets;
            for (int i = 0; i < 16; ++i) {
                sockets.push_back(std::make_unique<QTcpSocket>());
                sockets.back()->connectToHost(QHostAddress::LocalHost, service->server->port());
            }
            const QByteArray helloStart("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11);
            for (const auto &socket : sockets) {
                socket->waitForConnected(1000);
                socket->write(helloStart);
                socket->flush();
            }
            sockets.clear();
            service.reset();
        }
    }

    void idleConnectionsDoNotShutOthersOut() {
        // 600 connections, above the 512 requests that may be under way, from 20 other
        // addresses, that never get past the start.
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < 600; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            QVERIFY(idle.back()->bind(QHostAddress(quint32(0x7f000002 + i % 20)), 0));
            idle.back()->connectToHost(QHostAddress::LocalHost, _service->server->port());
        }
        for (const auto &socket : idle)
            QVERIFY(socket->waitForConnected(10000));
        int answered = 0;
        for (int i = 0; i < 20; ++i)
            answered += client(*_service).send("GET", u"/"_qs, {}).status == 200 ? 1 : 0;
        QCOMPARE(answered, 20);
    }

    void stalledDatabaseStopsOnlyTheWrites() {
        if (TestDatabase::onPostgres())
            QSKIP("the write lock is held through SQLite");
        _service.reset();
        _service = start({1000, 1000, 60}); // counting on
        QVERIFY(_service);
        QVERIFY(_service->store->setPrice(45'000'000, QDateTime::currentDateTimeUtc()));
        const QList<QPair<QByteArray, QByteArray>> key{{"X-App-Auth", appKey}};
        const QList<QPair<QByteArray, QByteArray>> post{{"X-App-Auth", appKey},
                                                        {"Content-Type", "application/json"}};
        const QByteArray body = contactBody(u"a"_qs, u"b"_qs, u"c"_qs);

        // Another connection holds the write lock, as another process would.
        const QString name = u"stall"_qs;
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(u"QSQLITE"_qs, name);
            holder.setDatabaseName(_database->settings().location);
            QVERIFY(holder.open());
            QSqlQuery lock(holder);
            QVERIFY(lock.exec(u"BEGIN IMMEDIATE"_qs));
            QVERIFY(lock.exec(u"INSERT INTO gold_prices (rial, set_at) VALUES (1, 'x')"_qs));

            // All answered while the lock is still held.
            QCOMPARE(client(*_service).send("GET", u"/"_qs, {}).status, 200);
            QCOMPARE(client(*_service).send("GET", pricePath, key).status, 200);
            QCOMPARE(client(*_service).send("POST", contactPath, post, body).status, 503);
            QVERIFY(holder.rollback());
        }
        QSqlDatabase::removeDatabase(name);
        QCOMPARE(client(*_service).send("POST", contactPath, post, body).status, 200);
        QCOMPARE(storedMessageCount(), 1);
    }

    void busyServiceAnswers503() {
        _service.reset();
        ServiceLimits limits{0, 0, 60};
        limits.maxConnections = 2;
        _service = start(limits);
        QVERIFY(_service);
        // Two posts whose bodies never finish keep two requests under way.
        std::vector<std::unique_ptr<QSslSocket>> slow;
        for (int i = 0; i < 2; ++i) {
            slow.push_back(std::make_unique<QSslSocket>());
            slow.back()->setSslConfiguration(_tls.clientConfiguration());
            QSignalSpy encrypted(slow.back().get(), &QSslSocket::encrypted);
            slow.back()->connectToHostEncrypted(u"127.0.0.1"_qs, _service->server->port());
            QVERIFY(encrypted.wait(10000));
            slow.back()->write("POST /api/contact_submit.php HTTP/1.1\r\nHost: x\r\n"
                               "Content-Length: 100\r\n\r\n{");
        }
        HttpsReply busy;
        QTRY_COMPARE_WITH_TIMEOUT((busy = client(*_service).send("GET", u"/"_qs, {}), busy.status),
                                  503, 10000);
        QVERIFY(busy.header("Retry-After").toInt() > 0);
        slow.clear();
        QTRY_COMPARE_WITH_TIMEOUT(client(*_service).send("GET", u"/"_qs, {}).status, 200, 10000);
    }

    void connectionsPerAddressAreLimited() {
        _service.reset();
        ServiceLimits limits{0, 0, 60};
        limits.maxConnectionsPerAddress = 3;
        _service = start(limits);
        QVERIFY(_service);
        const auto connectFrom = [this](const QHostAddress &address) {
            auto socket = std::make_unique<QSslSocket>();
            socket->setSslConfiguration(_tls.clientConfiguration());
            socket->bind(address, 0);
            socket->connectToHostEncrypted(u"127.0.0.1"_qs, _service->server->port());
            const bool settled = QTest::qWaitFor(
                [&] {
                    return socket->isEncrypted() ||
                           socket->state() == QAbstractSocket::UnconnectedState;
                },
                10000);
            if (!settled)
                socket->abort();
            return socket;
        };
        const QHostAddress greedy(u"127.0.0.5"_qs);
        std::vector<std::unique_ptr<QSslSocket>> held;
        for (int i = 0; i < 3; ++i) {
            held.push_back(connectFrom(greedy));
            QVERIFY(held.back()->isEncrypted());
        }
        QVERIFY(!connectFrom(greedy)->isEncrypted());
        QCOMPARE(client(*_service).send("GET", u"/"_qs, {}).status, 200); // another address
    }

    void clientAddressBehindAProxy_data() {
        QTest::addColumn<bool>("trusted"); // the service is told the proxy's address
        QTest::addColumn<int>("secondStatus");
        QTest::newRow("proxy configured: clients counted apart") << true << 401;
        QTest::newRow("no proxy configured: the header is not believed") << false << 429;
    }

    void clientAddressBehindAProxy() {
        QFETCH(bool, trusted);
        QFETCH(int, secondStatus);
        _service.reset();
        _service = start({1, 1, 24 * 60 * 60},
                         trusted ? QHostAddress(QHostAddress::LocalHost) : QHostAddress());
        QVERIFY(_service);
        // Two clients behind the proxy on 127.0.0.1, one price request each, without a key.
        QCOMPARE(
            client(*_service).send("GET", pricePath, {{"X-Forwarded-For", "203.0.113.7"}}).status,
            401);
        QCOMPARE(client(*_service)
                     .send("GET", pricePath, {{"X-Forwarded-For", "192.0.2.1, 203.0.113.8"}})
                     .status,
                 secondStatus);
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
