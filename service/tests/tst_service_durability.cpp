#include "https_exchange.h"
#include "test_database.h"
#include "test_tls.h"

#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

const QByteArray appKey = "Durable_key_0123456789abc";
const QList<QPair<QByteArray, QByteArray>> keyHeader{{"X-App-Auth", appKey}};
const QList<QPair<QByteArray, QByteArray>> postHeaders{{"X-App-Auth", appKey},
                                                       {"Content-Type", "application/json"}};

QByteArray messageBody(int number) {
    return QStringLiteral(
               R"({"name":"sender %1","email":"s%1@example.com","message":"note-%1-end"})")
        .arg(number)
        .toUtf8();
}

// One `tavlo-service serve` process, as an operator starts it.
struct Serving {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    quint16 port = 0;
    // A failed check leaves no service behind.
    ~Serving() {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(15000);
        }
    }
};

} // namespace

// What the service acknowledged stays stored whatever runs beside it: the operator's commands,
// another reader of the SQLite file, a second instance on the same database, a kill.
class TestServiceDurability : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> _database;
    TestTls _tls;
    QTemporaryDir _dir;
    QString _keyFile;

    QStringList databaseArguments() const {
        return {u"--database"_qs, _database->settings().location};
    }

    QByteArray runCommand(const QStringList &arguments) const {
        QProcess process;
        process.start(QStringLiteral(TAVLO_SERVICE_EXECUTABLE), arguments + databaseArguments());
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return "failed: " + process.readAllStandardError();
        return process.readAllStandardOutput();
    }

    // Reads the file the way an operator's SQLite shell does, and closes it again.
    static QByteArray readWithSqliteShell(const QString &file) {
        QProcess shell;
        shell.start(u"sqlite3"_qs, {file, u"SELECT COUNT(*) FROM contact_messages;"_qs});
        if (!shell.waitForFinished(30000) || shell.exitCode() != 0)
            return "failed: " + shell.readAllStandardError();
        return shell.readAllStandardOutput().trimmed();
    }

    void startServing(Serving &serving) {
        serving.process->start(
            QStringLiteral(TAVLO_SERVICE_EXECUTABLE),
            QStringList{u"serve"_qs, u"--port"_qs, u"0"_qs, u"--cert"_qs, _tls.certificateFile(),
                        u"--key"_qs, _tls.keyFile(), u"--app-key-file"_qs, _keyFile,
                        u"--contact-rate-limit"_qs, u"0"_qs, u"--price-rate-limit"_qs, u"0"_qs} +
                databaseArguments());
        QByteArray output;
        const QRegularExpression listening(u"listening on https://127\\.0\\.0\\.1:(\\d+)/"_qs);
        QRegularExpressionMatch match;
        QTRY_VERIFY_WITH_TIMEOUT((output += serving.process->readAllStandardOutput(),
                                  match = listening.match(QString::fromUtf8(output)),
                                  match.hasMatch()),
                                 15000);
        serving.port = match.captured(1).toUShort();
    }

    static void stopServing(Serving &serving) {
        serving.process->terminate();
        QVERIFY(serving.process->waitForFinished(15000));
    }

    HttpsClient client(const Serving &serving) const {
        return HttpsClient(serving.port, _tls.clientConfiguration());
    }

    // The messages the `messages` command lists, by their number.
    QList<int> listedMessages() const {
        const QByteArray listing = runCommand({u"messages"_qs});
        QList<int> numbers;
        const QRegularExpression note(u"note-(\\d+)-end"_qs);
        for (auto it = note.globalMatch(QString::fromUtf8(listing)); it.hasNext();)
            numbers.append(it.next().captured(1).toInt());
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }

private slots:
    void initTestCase() {
        const QString tlsError = _tls.create();
        QVERIFY2(tlsError.isEmpty(), qPrintable(tlsError));
        QFile key(_dir.filePath(u"app_key.txt"_qs));
        QVERIFY(key.open(QIODevice::WriteOnly));
        key.write(appKey + "\n");
        _keyFile = key.fileName();
    }

    void init() {
        _database = std::make_unique<TestDatabase>();
        QVERIFY2(_database->error().isEmpty(), qPrintable(_database->error()));
    }

    void cleanup() { _database.reset(); }

    // The operator's day on one database served by two instances: posts to both, with
    // set-price, messages and an outside reader in between; every post answered 200 is listed
    // at the end, and each new price is served by both soon after it was set.
    void acknowledgedMessagesOutliveTheOperatorsCommands() {
        Serving first;
        Serving second;
        startServing(first);
        startServing(second);
        const std::array<HttpsClient, 2> clients{client(first), client(second)};

        QList<int> acknowledged;
        int next = 1;
        const auto post = [&](int count) {
            for (int i = 0; i < count; ++i, ++next) {
                const HttpsReply reply = clients[next % 2].send(
                    "POST", u"/api/contact_submit.php"_qs, postHeaders, messageBody(next));
                QCOMPARE(reply.status, 200);
                acknowledged.append(next);
            }
        };
        const auto expectPrice = [&](const QByteArray &rial) {
            runCommand({u"set-price"_qs, QString::fromLatin1(rial)});
            for (const HttpsClient &each : clients) {
                QTRY_VERIFY_WITH_TIMEOUT(each.send("GET", u"/api/sync_data.php"_qs, keyHeader)
                                             .body.contains("\"gold_18k_rial\":" + rial),
                                         5000);
            }
        };
        const bool sqlite = !TestDatabase::onPostgres();

        post(5);
        expectPrice("480000000");
        post(5);
        QVERIFY(!runCommand({u"messages"_qs}).startsWith("failed"));
        post(5);
        if (sqlite)
            QCOMPARE(readWithSqliteShell(_database->settings().location), QByteArray("15"));
        expectPrice("481000000");
        post(5);
        QVERIFY(!runCommand({u"messages"_qs}).startsWith("failed"));

        stopServing(first);
        stopServing(second);
        QCOMPARE(listedMessages(), acknowledged);
    }

    // A killed service has answered 200 only for messages already on disk.
    void acknowledgedMessagesSurviveAKill() {
        Serving serving;
        startServing(serving);
        const HttpsClient poster = client(serving);
        QNetworkAccessManager manager;
        constexpr int posts = 200;
        std::vector<std::unique_ptr<QNetworkReply>> replies;
        for (int i = 1; i <= posts; ++i) {
            replies.emplace_back(poster.start(manager, "POST", u"/api/contact_submit.php"_qs,
                                              postHeaders, messageBody(i)));
        }
        const auto finished = [&] {
            return std::count_if(replies.begin(), replies.end(),
                                 [](const auto &reply) { return reply->isFinished(); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(finished() >= posts / 4, 30000);
        ::kill(pid_t(serving.process->processId()), SIGKILL);
        QVERIFY(serving.process->waitForFinished(15000));
        QTRY_COMPARE_WITH_TIMEOUT(finished(), posts, 30000);

        QList<int> acknowledged;
        for (int i = 0; i < posts; ++i) {
            if (HttpsClient::collect(replies[std::size_t(i)].get()).status == 200)
                acknowledged.append(i + 1);
        }
        QVERIFY(!acknowledged.isEmpty());
        const QList<int> listed = listedMessages();
        for (const int number : std::as_const(acknowledged))
            QVERIFY2(listed.contains(number), qPrintable(u"message %1 lost"_qs.arg(number)));
    }
};

QTEST_GUILESS_MAIN(TestServiceDurability)
#include "tst_service_durability.moc"
