// The contact request: its document, and its outcomes against a local HTTPS server.
#include "build_config.h"
#include "services/contact_api.h"
#include "test_https_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

using namespace std::chrono_literals;

namespace {
const QByteArray path = "/api/contact_submit.php";

struct Outcome {
    int calls = 0;
    bool ok = false;
};

void submit(ContactApi &api, QObject *context, Outcome &outcome,
            const ContactMessage &message = {QStringLiteral("Ali"), QStringLiteral("a@b.example"),
                                             QStringLiteral("Hello")}) {
    api.submit(message, context, [&outcome](bool ok) {
        ++outcome.calls;
        outcome.ok = ok;
    });
}

// Answers the request with `chain` 303 hops (each to the next) and then `finalReply`.
std::function<CannedReply(const ReceivedRequest &)> redirectChain(int chain, int hopStatus,
                                                                  CannedReply finalReply) {
    return [=](const ReceivedRequest &request) {
        const int hop = request.path == path ? 0 : request.path.mid(5).toInt(); // "/hop/N"
        if (hop < chain)
            return CannedReply::redirect(hopStatus, "/hop/" + QByteArray::number(hop + 1));
        return finalReply;
    };
}
} // namespace

class TestContactApi : public QObject {
    Q_OBJECT
private slots:
    void document_data();
    void document();
    void request();
    void status_data();
    void status();
    void redirects_data();
    void redirects();
    void redirectTargets_data();
    void redirectTargets();
    void failures_data();
    void failures();
    void connectionRefused();
    void destroyedContextDropsOnlyTheCompletion();
};

void TestContactApi::document_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("plain") << QStringLiteral("Ali") << QStringLiteral("a@b.example")
                           << QStringLiteral("Hi")
                           << QByteArray(R"({"name":"Ali","email":"a@b.example","message":"Hi"})");
    QTest::newRow("empty") << QString() << QString() << QString()
                           << QByteArray(R"({"name":"","email":"","message":""})");
    QTest::newRow("Persian as itself")
        << QStringLiteral("علی رضایی") << QStringLiteral("ali@test.example")
        << QStringLiteral("سلام، قیمت ۱۸ عیار؟")
        << QByteArray(
               R"({"name":"علی رضایی","email":"ali@test.example","message":"سلام، قیمت ۱۸ عیار؟"})");
    QTest::newRow("quotes and backslashes")
        << QStringLiteral("\"Bob\"") << QStringLiteral("b\\c@d.example")
        << QStringLiteral("a \\\" b")
        << QByteArray(R"({"name":"\"Bob\"","email":"b\\c@d.example","message":"a \\\" b"})");
    QTest::newRow("control characters")
        << QStringLiteral("a\tb") << QStringLiteral("x\ry")
        << QString::fromUtf8("1\n2\b3\f4\x01"
                             "5\x1f"
                             "6",
                             11) +
               QChar(0) + QStringLiteral("7")
        << QByteArray(
               R"({"name":"a\tb","email":"x\ry","message":"1\n2\b3\f4\u00015\u001f6\u00007"})");
    QTest::newRow("slash, DEL and emoji unescaped")
        << QStringLiteral("a/b") << QStringLiteral("\x7f") << QStringLiteral("💍")
        << QByteArray("{\"name\":\"a/b\",\"email\":\"\x7f\",\"message\":\"\xF0\x9F\x92\x8D\"}");
}

void TestContactApi::document() {
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(QString, message);
    QFETCH(QByteArray, expected);

    const QByteArray actual = ContactApi::document({name, email, message});
    QCOMPARE(actual, expected);
    QJsonParseError error;
    const QJsonObject parsed = QJsonDocument::fromJson(actual, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(parsed.value("name").toString(), name);
    QCOMPARE(parsed.value("email").toString(), email);
    QCOMPARE(parsed.value("message").toString(), message);
}

void TestContactApi::request() {
    TestHttpsServer server;
    ContactApi api(server.endpoint());
    const ContactMessage message{QStringLiteral("مریم"), QStringLiteral("m@x.example"),
                                 QStringLiteral("سلام \"دنیا\"")};
    Outcome outcome;
    submit(api, this, outcome, message);
    QTRY_COMPARE(outcome.calls, 1);
    QVERIFY(outcome.ok);

    QCOMPARE(server.requests().size(), 1);
    const ReceivedRequest &received = server.requests().first();
    QCOMPARE(received.method, QByteArray("POST"));
    QCOMPARE(received.path, path);
    QCOMPARE(received.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(received.header("X-App-Auth"), QByteArray(BuildConfig::appKey));
    QCOMPARE(received.body, ContactApi::document(message));
}

void TestContactApi::status_data() {
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<bool>("ok");

    CannedReply plain = CannedReply::json("Error: nothing stored");
    plain.contentType = "text/plain";
    QTest::newRow("200 with an error text") << plain << true;
    QTest::newRow("200 empty") << CannedReply::json({}) << true;
    QTest::newRow("201") << CannedReply::json(R"({"ok":true})", 201) << false;
    QTest::newRow("204") << CannedReply::json({}, 204) << false;
    QTest::newRow("400") << CannedReply::json({}, 400) << false;
    QTest::newRow("500") << CannedReply::json(R"({"ok":true})", 500) << false;
}

void TestContactApi::status() {
    QFETCH(CannedReply, reply);
    QFETCH(bool, ok);
    TestHttpsServer server;
    server.setReply(reply);
    ContactApi api(server.endpoint());
    Outcome outcome;
    submit(api, this, outcome);
    QTRY_COMPARE(outcome.calls, 1);
    QCOMPARE(outcome.ok, ok);
    QTest::qWait(50);
    QCOMPARE(outcome.calls, 1);
}

void TestContactApi::redirects_data() {
    QTest::addColumn<int>("hops");
    QTest::addColumn<int>("hopStatus");
    QTest::addColumn<int>("finalStatus");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("requests");

    QTest::newRow("303 then 200") << 1 << 303 << 200 << true << 2;
    QTest::newRow("303 then 500") << 1 << 303 << 500 << false << 2;
    QTest::newRow("five 303 in a row") << 5 << 303 << 200 << true << 6;
    QTest::newRow("six 303 in a row") << 6 << 303 << 200 << false << 6;
    QTest::newRow("301") << 1 << 301 << 200 << false << 1;
    QTest::newRow("302") << 1 << 302 << 200 << false << 1;
    QTest::newRow("307") << 1 << 307 << 200 << false << 1;
    QTest::newRow("308") << 1 << 308 << 200 << false << 1;
}

void TestContactApi::redirects() {
    QFETCH(int, hops);
    QFETCH(int, hopStatus);
    QFETCH(int, finalStatus);
    QFETCH(bool, ok);
    QFETCH(int, requests);

    TestHttpsServer server;
    server.setHandler(redirectChain(hops, hopStatus, CannedReply::json({}, finalStatus)));
    ContactApi api(server.endpoint());
    Outcome outcome;
    submit(api, this, outcome);
    QTRY_COMPARE(outcome.calls, 1);
    QCOMPARE(outcome.ok, ok);
    QCOMPARE(server.requests().size(), requests);
    QCOMPARE(server.requests().first().method, QByteArray("POST"));
    for (qsizetype i = 1; i < server.requests().size(); ++i) {
        const ReceivedRequest &hop = server.requests().at(i);
        QCOMPARE(hop.method, QByteArray("GET"));
        QCOMPARE(hop.path, "/hop/" + QByteArray::number(i));
        QVERIFY(hop.body.isEmpty());
        QVERIFY(!hop.hasHeader("Content-Type"));
    }
}

// Where a 303 may lead, and who gets the app key there.
void TestContactApi::redirectTargets_data() {
    QTest::addColumn<QByteArray>("location"); // %1 is the server's port
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("keySent"); // on the redirected request

    QTest::newRow("relative path") << QByteArray("../done?x=1") << true << 2 << true;
    QTest::newRow("absolute, same origin")
        << QByteArray("https://127.0.0.1:%1/done") << true << 2 << true;
    QTest::newRow("absolute, other host")
        << QByteArray("https://localhost:%1/done") << true << 2 << false;
    QTest::newRow("plain HTTP") << QByteArray("http://127.0.0.1:%1/done") << false << 1 << false;
    QTest::newRow("no location") << QByteArray() << false << 1 << false;
}

void TestContactApi::redirectTargets() {
    QFETCH(QByteArray, location);
    QFETCH(bool, ok);
    QFETCH(int, requests);
    QFETCH(bool, keySent);

    TestHttpsServer server;
    const QByteArray target = location.replace("%1", QByteArray::number(server.port()));
    server.setHandler([&](const ReceivedRequest &request) {
        if (request.path != path)
            return CannedReply::json({});
        CannedReply reply = CannedReply::redirect(303, target);
        if (target.isEmpty())
            reply.headers.clear();
        return reply;
    });
    ContactApi api(server.endpoint());
    Outcome outcome;
    submit(api, this, outcome);
    QTRY_COMPARE(outcome.calls, 1);
    QCOMPARE(outcome.ok, ok);
    QCOMPARE(server.requests().size(), requests);
    if (requests == 2) {
        const ReceivedRequest &hop = server.requests().at(1);
        QCOMPARE(hop.method, QByteArray("GET"));
        QVERIFY(hop.path.startsWith("/done"));
        QCOMPARE(hop.hasHeader("X-App-Auth"), keySent);
    }
}

void TestContactApi::failures_data() {
    QTest::addColumn<TestHttpsServer::Certificate>("certificate");
    QTest::addColumn<CannedReply>("reply");

    using C = TestHttpsServer::Certificate;
    CannedReply silent = CannedReply::json({});
    silent.delay = 5s;
    CannedReply drip = CannedReply::json(QByteArray(200, 'x'));
    drip.dripInterval = 50ms;
    CannedReply dropped = CannedReply::json(QByteArray(100, 'x'));
    dropped.dropAfter = 10;
    QTest::newRow("no answer") << C::Trusted << silent;
    QTest::newRow("body dripped byte by byte") << C::Trusted << drip;
    QTest::newRow("connection dropped mid-body") << C::Trusted << dropped;
    QTest::newRow("untrusted certificate") << C::UntrustedIssuer << CannedReply::json({});
    QTest::newRow("certificate for another host") << C::WrongHostName << CannedReply::json({});
}

void TestContactApi::failures() {
    QFETCH(TestHttpsServer::Certificate, certificate);
    QFETCH(CannedReply, reply);

    TestHttpsServer server(certificate);
    server.setReply(reply);
    ContactApi api(server.endpoint());
    api.setDeadline(600ms);
    Outcome outcome;
    submit(api, this, outcome);
    QTRY_COMPARE(outcome.calls, 1);
    QVERIFY(!outcome.ok);
}

void TestContactApi::connectionRefused() {
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();

    ContactApi api(ServiceEndpoint{QStringLiteral("127.0.0.1:") + QString::number(port), {}});
    Outcome outcome;
    submit(api, this, outcome);
    QTRY_COMPARE(outcome.calls, 1);
    QVERIFY(!outcome.ok);
}

void TestContactApi::destroyedContextDropsOnlyTheCompletion() {
    TestHttpsServer server;
    CannedReply slow = CannedReply::json({});
    slow.delay = 400ms;
    server.setReply(slow);
    ContactApi api(server.endpoint());
    Outcome outcome;
    auto context = std::make_unique<QObject>();
    submit(api, context.get(), outcome);
    QTRY_COMPARE(server.requests().size(), 1);

    context.reset();
    // The message is still delivered: its exchange runs to the answer, and the connection
    // stays open for the next request instead of being cut.
    QTest::qWait(600); // past the moment the reply came
    QCOMPARE(server.connectionsClosed(), 0);
    QCOMPARE(outcome.calls, 0);
}

QTEST_GUILESS_MAIN(TestContactApi)
#include "tst_contact_api.moc"
