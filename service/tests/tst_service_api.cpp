#include "service_api.h"
#include "test_database.h"

#include <QTest>

namespace {

const QByteArray appKey = "Abcdefghijklmnopqrstuvw_9";

} // namespace

// Routing and the key check, without the network: which paths and methods reach which
// endpoint, and what is refused before an endpoint sees the request.
class TestServiceApi : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> _database;
    std::unique_ptr<ServiceStore> _store;
    std::unique_ptr<ServiceApi> _api;

    // The answer to a request that is answered at once.
    std::optional<HttpResponse> answer(const HttpRequest &request) {
        std::optional<HttpResponse> response;
        _api->handle(request, HttpResponder([&response](HttpResponse given) {
                         response = std::move(given);
                     }));
        return response;
    }

private slots:
    void init() {
        _database = std::make_unique<TestDatabase>();
        QVERIFY2(_database->error().isEmpty(), qPrintable(_database->error()));
        QString error;
        _store = ServiceStore::open(_database->settings(), &error);
        QVERIFY2(_store, qPrintable(error));
        QVERIFY(_store->setPrice(45'000'000, QDateTime::currentDateTimeUtc()));
        ServiceConfig config;
        config.limits = {0, 0, 60};
        _api = std::make_unique<ServiceApi>(*_store, AppKey(appKey), config);
    }

    void cleanup() {
        _api.reset();
        _store.reset();
        _database.reset();
    }

    void routes_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("allowed"); // the Allow header of a 405

        QTest::newRow("price") << QByteArray("GET") << QByteArray("/api/sync_data.php") << true
                               << 200 << QByteArray();
        QTest::newRow("price's head") << QByteArray("HEAD") << QByteArray("/api/sync_data.php")
                                      << true << 200 << QByteArray();
        QTest::newRow("price without key") << QByteArray("GET") << QByteArray("/api/sync_data.php")
                                           << false << 401 << QByteArray();
        QTest::newRow("price by PUT") << QByteArray("PUT") << QByteArray("/api/sync_data.php")
                                      << true << 405 << QByteArray("GET, HEAD");
        QTest::newRow("price with a slash after")
            << QByteArray("GET") << QByteArray("/api/sync_data.php/") << true << 404
            << QByteArray();
        QTest::newRow("price in capitals")
            << QByteArray("GET") << QByteArray("/API/SYNC_DATA.PHP") << true << 404 << QByteArray();
        QTest::newRow("contact by GET")
            << QByteArray("GET") << QByteArray("/api/contact_submit.php") << true << 405
            << QByteArray("POST");
        QTest::newRow("contact by PUT")
            << QByteArray("PUT") << QByteArray("/api/contact_submit.php") << true << 405
            << QByteArray("POST");
        QTest::newRow("contact without key")
            << QByteArray("POST") << QByteArray("/api/contact_submit.php") << false << 401
            << QByteArray();
        QTest::newRow("root") << QByteArray("GET") << QByteArray("/") << false << 200
                              << QByteArray();
        QTest::newRow("root page by name")
            << QByteArray("GET") << QByteArray("/index.html") << false << 200 << QByteArray();
        QTest::newRow("root by POST")
            << QByteArray("POST") << QByteArray("/") << false << 405 << QByteArray("GET, HEAD");
        QTest::newRow("unknown path")
            << QByteArray("GET") << QByteArray("/api/other.php") << true << 404 << QByteArray();
    }

    void routes() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(bool, withKey);
        QFETCH(int, status);
        QFETCH(QByteArray, allowed);

        HttpRequest request{method, path, {}, {}, QHostAddress(QHostAddress::LocalHost)};
        if (withKey)
            request.headers.append({"x-app-auth", appKey}); // the server lowers header names
        const std::optional<HttpResponse> response = answer(request);
        QVERIFY(response);
        QCOMPARE(response->status, status);
        QByteArray allowHeader;
        for (const auto &[name, value] : response->headers) {
            if (name == "Allow")
                allowHeader = value;
        }
        QCOMPARE(allowHeader, allowed);
    }
};

QTEST_GUILESS_MAIN(TestServiceApi)
#include "tst_service_api.moc"
