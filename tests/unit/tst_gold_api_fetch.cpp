// The price client against a local HTTPS server.
#include "build_config.h"
#include "log_capture.h"
#include "services/contact_api.h"
#include "services/gold_api.h"
#include "test_https_server.h"

#include <QTcpServer>
#include <QTest>

using namespace std::chrono_literals;

namespace {
const QString wrapPrefix = QStringLiteral("Failed to fetch gold price from sync_data.php: ");

struct Outcome {
    int calls = 0;
    GoldPriceResult result;
};

// Starts one fetch whose completion lands in `outcome`.
void fetch(GoldApi &api, QObject *context, Outcome &outcome) {
    api.fetchGoldPrice(context, [&outcome](const GoldPriceResult &result) {
        ++outcome.calls;
        outcome.result = result;
    });
}

// Captures Qt's own messages as well, to prove the key never reaches any log.
QStringList *qtMessages = nullptr;
void captureQtMessage(QtMsgType, const QMessageLogContext &, const QString &message) {
    if (qtMessages)
        qtMessages->append(message);
}
} // namespace

class TestGoldApiFetch : public QObject {
    Q_OBJECT
private slots:
    void replies_data();
    void replies();
    void passesUpdateTime();
    void failures_data();
    void failures();
    void connectionRefused();
    void destroyedContextDropsAndAborts();
    void overlappingCallsAreIndependent();
    void endpointOverride();
    void extraCaBesidesSystemAnchors();
    void appKeyNeverLogged();
};

void TestGoldApiFetch::replies_data() {
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<double>("price");   // 0: rejected
    QTest::addColumn<QString>("logged"); // the price in the success line, else the status named

    QTest::newRow("toman price") << CannedReply::json(
                                        R"({"status":"successful","gold_18k_toman":5000000})")
                                 << 50e6 << QStringLiteral("50000000");
    QTest::newRow("fractional rial price in plain decimal")
        << CannedReply::json(R"({"status":"successful","gold_18k_rial":123456789.25})")
        << 123456789.25 << QStringLiteral("123456789.25");
    QTest::newRow("largest price without exponent")
        << CannedReply::json(R"({"status":"successful","price_rial":9.99e14})") << 9.99e14
        << QStringLiteral("999000000000000");
    CannedReply persianAsLatin1 = CannedReply::json(
        R"({"status":"successful","data":[{"title":"طلای ۱۸","price":4000000}]})");
    persianAsLatin1.contentType = "text/plain";
    QTest::newRow("Persian caption in a Latin-1 reply")
        << persianAsLatin1 << 0.0 << QStringLiteral("200");
    // Every status Qt turns into an error of its own, and one it does not know of each class:
    // all of them are status failures, never transport errors.
    for (const int status :
         {400, 401, 403, 404, 405, 407, 409, 410, 418, 429, 500, 501, 502, 503}) {
        QTest::addRow("status %d", status)
            << CannedReply::json(R"({"status":"successful","price":4500000})", status) << 0.0
            << QString::number(status);
    }
    QTest::newRow("redirect is not followed")
        << CannedReply::redirect(303, "/elsewhere") << 0.0 << QStringLiteral("303");
}

void TestGoldApiFetch::replies() {
    QFETCH(CannedReply, reply);
    QFETCH(double, price);
    QFETCH(QString, logged);

    TestHttpsServer server;
    server.setReply(reply);
    GoldApi api(server.endpoint());
    LogCapture log;
    Outcome outcome;
    fetch(api, this, outcome);
    QTRY_COMPARE(outcome.calls, 1);

    QCOMPARE(server.requests().size(), 1);
    const ReceivedRequest &request = server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QByteArray("/api/sync_data.php"));
    QCOMPARE(request.header("X-App-Auth"), QByteArray(BuildConfig::appKey));
    QVERIFY(request.body.isEmpty());

    if (price > 0) {
        QCOMPARE(outcome.result.price, std::optional(price));
        QCOMPARE(
            log.lines,
            QStringList{QStringLiteral("Gold price successfully retrieved from sync_data.php: ") +
                        logged + QStringLiteral(" Rials")});
    } else {
        QVERIFY(!outcome.result.price);
        QCOMPARE(outcome.result.error, wrapPrefix +
                                           QStringLiteral("sync_data.php returned status ") +
                                           logged + QStringLiteral(" or unparseable price format"));
        QVERIFY(log.lines.isEmpty());
    }
    QTest::qWait(50);
    QCOMPARE(outcome.calls, 1);
}

// The price's time reaches the caller with the price.
void TestGoldApiFetch::passesUpdateTime() {
    TestHttpsServer server;
    server.setReply(CannedReply::json(
        R"({"status":"successful","gold_18k_rial":45000000,"updated_at":"2026-12-16T14:32:00+03:30"})"));
    GoldApi api(server.endpoint());
    Outcome outcome;
    fetch(api, this, outcome);
    QTRY_COMPARE(outcome.calls, 1);
    QCOMPARE(outcome.result.price, std::optional(45e6));
    QCOMPARE(outcome.result.updatedAt,
             std::optional(QDateTime(QDate(2026, 12, 16), QTime(11, 2), Qt::UTC)));
}

// Failures below HTTP: wrapped, with a clear reason, never a price.
void TestGoldApiFetch::failures_data() {
    QTest::addColumn<TestHttpsServer::Certificate>("certificate");
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<QString>("reason"); // found in the underlying error text
    QTest::addColumn<bool>("reachesServer");

    const CannedReply good = CannedReply::json(R"({"status":"successful","price":4500000})");
    CannedReply silent = good;
    silent.delay = 5s;
    CannedReply drip =
        CannedReply::json(R"({"status":"successful","price":4500000})" + QByteArray(200, ' '));
    drip.dripInterval = 50ms; // always active, so only an overall deadline ends it
    CannedReply dropped = good;
    dropped.dropAfter = 10;

    using C = TestHttpsServer::Certificate;
    const QString timedOut = QStringLiteral("request timed out");
    QTest::newRow("no answer") << C::Trusted << silent << timedOut << true;
    QTest::newRow("body dripped byte by byte") << C::Trusted << drip << timedOut << true;
    QTest::newRow("connection dropped mid-body")
        << C::Trusted << dropped << QStringLiteral("closed") << true;
    QTest::newRow("untrusted certificate")
        << C::UntrustedIssuer << good << QStringLiteral("SSL handshake failed") << false;
    QTest::newRow("certificate for another host")
        << C::WrongHostName << good << QStringLiteral("host name did not match") << false;
}

void TestGoldApiFetch::failures() {
    QFETCH(TestHttpsServer::Certificate, certificate);
    QFETCH(CannedReply, reply);
    QFETCH(QString, reason);
    QFETCH(bool, reachesServer);

    TestHttpsServer server(certificate);
    server.setReply(reply);
    GoldApi api(server.endpoint());
    api.setDeadline(600ms);
    LogCapture log;
    Outcome outcome;
    fetch(api, this, outcome);
    QTRY_COMPARE(outcome.calls, 1);

    QVERIFY(!outcome.result.price);
    QVERIFY2(outcome.result.error.startsWith(wrapPrefix), qPrintable(outcome.result.error));
    const QString underlying = outcome.result.error.mid(wrapPrefix.size());
    QVERIFY2(underlying.contains(reason), qPrintable(underlying));
    if (reason != QLatin1String("request timed out"))
        QVERIFY2(!underlying.contains(QLatin1String("timed out")), qPrintable(underlying));
    QCOMPARE(server.requests().size(), reachesServer ? 1 : 0);
    QVERIFY(log.lines.isEmpty());
}

void TestGoldApiFetch::connectionRefused() {
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();

    GoldApi api(ServiceEndpoint{QStringLiteral("127.0.0.1:") + QString::number(port), {}});
    Outcome outcome;
    fetch(api, this, outcome);
    QTRY_COMPARE(outcome.calls, 1);
    QVERIFY(!outcome.result.price);
    QVERIFY(outcome.result.error.startsWith(wrapPrefix));
    QVERIFY(outcome.result.error.size() > wrapPrefix.size());
}

void TestGoldApiFetch::destroyedContextDropsAndAborts() {
    TestHttpsServer server;
    CannedReply slow = CannedReply::json(R"({"status":"successful","price":4500000})");
    slow.delay = 400ms;
    server.setReply(slow);
    GoldApi api(server.endpoint());
    LogCapture log;
    Outcome outcome;
    auto context = std::make_unique<QObject>();
    fetch(api, context.get(), outcome);
    QTRY_COMPARE(server.requests().size(), 1);

    context.reset();
    QTRY_COMPARE(server.connectionsClosed(), 1); // the request was aborted, not left running
    QTest::qWait(600);                           // past the moment the reply would have come
    QCOMPARE(outcome.calls, 0);
    QVERIFY(log.lines.isEmpty());
}

void TestGoldApiFetch::overlappingCallsAreIndependent() {
    TestHttpsServer server;
    int served = 0;
    server.setHandler([&served](const ReceivedRequest &) {
        // The first request to arrive is answered last.
        CannedReply reply = CannedReply::json(R"({"status":"successful","price_rial":)" +
                                              QByteArray::number(++served) + "}");
        if (served == 1)
            reply.delay = 300ms;
        return reply;
    });
    GoldApi api(server.endpoint());
    Outcome first;
    Outcome second;
    fetch(api, this, first);
    fetch(api, this, second);
    QTRY_VERIFY(first.calls == 1 && second.calls == 1);
    QCOMPARE(server.connectionsOpened(), 2); // a fresh connection per call
    QCOMPARE(QSet<double>({*first.result.price, *second.result.price}), QSet<double>({1, 2}));
}

void TestGoldApiFetch::endpointOverride() {
    TestHttpsServer server;
    server.setReply(CannedReply::json(R"({"status":"successful","price":4500000})"));
    ServiceEndpoint::overrideApi(server.endpoint());
    GoldApi api;
    ServiceEndpoint::overrideApi(std::nullopt);
    Outcome outcome;
    fetch(api, this, outcome);
    QTRY_COMPARE(outcome.calls, 1);
    QCOMPARE(outcome.result.price, std::optional(45e6));

    QCOMPARE(ServiceEndpoint::api().hostAndPort, QString::fromLatin1(BuildConfig::apiHost));
    QCOMPARE(ServiceEndpoint::web().hostAndPort, QString::fromLatin1(BuildConfig::webHost));
}

// The production form of an extra authority: trusted together with the system's anchors.
void TestGoldApiFetch::extraCaBesidesSystemAnchors() {
    TestHttpsServer server;
    server.setReply(CannedReply::json(R"({"status":"successful","price":4500000})"));
    ServiceEndpoint endpoint = server.endpoint();
    endpoint.trustSystemAnchors = true;
    GoldApi api(endpoint);
    Outcome outcome;
    fetch(api, this, outcome);
    QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 20000); // reads the system's anchors once
    QCOMPARE(outcome.result.price, std::optional(45e6));
}

void TestGoldApiFetch::appKeyNeverLogged() {
    TestHttpsServer server;
    int served = 0;
    server.setHandler([&served](const ReceivedRequest &) {
        return ++served == 1 ? CannedReply::json(R"({"status":"successful","price":4500000})")
                             : CannedReply::json("{}", 500);
    });
    QStringList messages;
    qtMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(captureQtMessage);
    LogCapture log;

    GoldApi api(server.endpoint());
    Outcome success;
    Outcome failure;
    fetch(api, this, success);
    QTRY_COMPARE(success.calls, 1);
    fetch(api, this, failure);
    QTRY_COMPARE(failure.calls, 1);
    ContactApi contact(server.endpoint());
    bool sent = true;
    int contactCalls = 0;
    contact.submit({QStringLiteral("n"), QStringLiteral("e"), QStringLiteral("m")}, this,
                   [&](bool ok) {
                       sent = ok;
                       ++contactCalls;
                   });
    QTRY_COMPARE(contactCalls, 1);

    qInstallMessageHandler(previous);
    qtMessages = nullptr;
    QVERIFY(success.result.price);
    QVERIFY(!failure.result.price);
    QVERIFY(!sent);
    QCOMPARE(server.requests().size(), 3);
    const QString key = QString::fromLatin1(BuildConfig::appKey);
    for (const ReceivedRequest &request : server.requests())
        QCOMPARE(request.header("X-App-Auth"), key.toLatin1());
    QCOMPARE(log.lines.size(), 1);
    for (const QString &line : log.lines + messages + QStringList{failure.result.error})
        QVERIFY2(!line.contains(key), qPrintable(line));
}

QTEST_GUILESS_MAIN(TestGoldApiFetch)
#include "tst_gold_api_fetch.moc"
