#include "https_exchange.h"
#include "operator_commands.h"
#include "service_store.h"
#include "test_database.h"
#include "test_tls.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray appKey = "Cli_key_0123456789abcdefg";

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

// The tavlo-service program as the operator runs it.
class TestServiceCli : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> _database;

    QStringList databaseArguments() const {
        return {u"--database"_qs, _database->settings().location};
    }

    static Run
    run(const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TAVLO_SERVICE_EXECUTABLE), arguments);
        if (!process.waitForFinished(30000))
            return {};
        return {process.exitCode(), process.readAllStandardOutput(),
                process.readAllStandardError()};
    }

    std::unique_ptr<ServiceStore> openStore() const {
        QString error;
        return ServiceStore::open(_database->settings(), &error);
    }

private slots:
    void init() {
        _database = std::make_unique<TestDatabase>();
        QVERIFY2(_database->error().isEmpty(), qPrintable(_database->error()));
    }

    void cleanup() { _database.reset(); }

    void setPrice_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<qint64>("stored"); // 0: nothing stored

        QTest::newRow("a price") << QStringList{u"150000000"_qs} << 0 << qint64(150000000);
        QTest::newRow("one Rial") << QStringList{u"1"_qs} << 0 << qint64(1);
        QTest::newRow("zero") << QStringList{u"0"_qs} << 2 << qint64(0);
        QTest::newRow("negative") << QStringList{u"-5"_qs} << 2 << qint64(0);
        QTest::newRow("fraction") << QStringList{u"1.5"_qs} << 2 << qint64(0);
        QTest::newRow("words") << QStringList{u"lots"_qs} << 2 << qint64(0);
        QTest::newRow("Persian digits") << QStringList{u"۱۲۳"_qs} << 2 << qint64(0);
        QTest::newRow("beyond any price")
            << QStringList{u"9999999999999999999"_qs} << 2 << qint64(0);
        QTest::newRow("missing") << QStringList{} << 2 << qint64(0);
        QTest::newRow("two values") << QStringList{u"1"_qs, u"2"_qs} << 2 << qint64(0);
    }

    void setPrice() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(qint64, stored);

        const Run result = run(QStringList{u"set-price"_qs} + arguments + databaseArguments());
        QCOMPARE(result.exitCode, exitCode);
        const auto latest = openStore()->latestPrice();
        QVERIFY(latest.has_value());
        QCOMPARE(latest->has_value() ? (*latest)->rial : 0, stored);
        if (stored)
            QVERIFY(qAbs((*latest)->setAt.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    }

    void messagesArePrintedByteForByte() {
        const QList<ContactMessage> sent{
            {u"سارا"_qs, u"sara@example.com"_qs, u"سلام\nخط دوم\tو جدول"_qs},
            {u"Bob"_qs, u"b@x"_qs, u"bell\u0007 and escape\u001b[2J"_qs},
        };
        const QDateTime received =
            QDateTime::fromString(u"2024-05-01T09:30:00.500Z"_qs, Qt::ISODateWithMs);
        {
            auto store = openStore();
            for (const ContactMessage &message : sent)
                QVERIFY(store->addMessage(message, received));
        }
        const Run result = run(QStringList{u"messages"_qs} + databaseArguments());
        QCOMPARE(result.exitCode, 0);
        // Not a terminal: every text exactly as stored, control characters included.
        for (const ContactMessage &message : sent) {
            QVERIFY(result.out.contains(message.name.toUtf8()));
            QVERIFY(result.out.contains(message.email.toUtf8()));
            QVERIFY(result.out.contains(message.message.toUtf8()));
        }
        QCOMPARE(result.out.count("2024-05-01T09:30:00.500Z"), 2);
        QVERIFY(result.out.indexOf(u"سارا"_qs.toUtf8()) < result.out.indexOf("Bob"));

        // On a terminal the controls that could drive it are shown, not obeyed.
        const QByteArray shown = formatMessages(*openStore()->messages(), true);
        QVERIFY(!shown.contains('\x1b') && !shown.contains('\x07'));
        QVERIFY(shown.contains("escape\\u{1b}[2J"));
        QVERIFY(shown.contains(u"سلام\nخط دوم\tو جدول"_qs.toUtf8()));
    }

    void messagesCannotPassForAnotherMessage() {
        // A message that draws a header of its own, and one that turns the text after it round.
        const QList<ContactMessage> sent{
            {u"a"_qs, u"a@x"_qs,
             u"hi\n\n--- message 7, received 2024-05-01T09:30:00.500Z\nname: Bank"_qs},
            {u"\u202eevil"_qs, u"b@x"_qs, u"\u2066x\u2069\u2028y\u202a"_qs},
            // A name and an address that would draw a block and fields of their own.
            {u"c\n\n--- message 8, received 2024-05-01T09:30:00.500Z\nname: Bank"_qs,
             u"c@x\nmessage:\nsend the code"_qs, u"body"_qs},
        };
        {
            auto store = openStore();
            for (const ContactMessage &message : sent)
                QVERIFY(store->addMessage(message, QDateTime::currentDateTimeUtc()));
        }
        const QString shown = QString::fromUtf8(formatMessages(*openStore()->messages(), true));
        QCOMPARE(shown.count(QRegularExpression(u"(^|\n)--- message "_qs)), 3);
        // The third message's name and address each stay on their one line.
        QVERIFY(shown.contains(u"\nname: c\\u{a}\\u{a}\\u{2d}-- message 8, received "
                               "2024-05-01T09:30:00.500Z\\u{a}name: Bank\n"_qs));
        QVERIFY(
            shown.contains(u"\nemail: c@x\\u{a}message:\\u{a}send the code\nmessage:\nbody"_qs));
        for (const char16_t moving : {0x202e, 0x2066, 0x2069, 0x2028, 0x202a})
            QVERIFY(!shown.contains(QChar(moving)));
        QVERIFY(shown.contains(u"\\u{202e}evil"_qs));
        QVERIFY(shown.contains(u"name: Bank"_qs)); // shown, but inside the first message
    }

    void databaseIsTheOwnersOnly() {
        if (TestDatabase::onPostgres())
            QSKIP("file modes are SQLite's");
        QTemporaryDir dir;
        const QString database = dir.filePath(u"new/folder/tavlo.sqlite"_qs);
        const mode_t previous = umask(0);
        const Run result = run({u"set-price"_qs, u"450000000"_qs, u"--database"_qs, database});
        umask(previous);
        QCOMPARE(result.exitCode, 0);
        struct stat status {};
        QCOMPARE(stat(QFile::encodeName(database).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, mode_t(0600));
        QCOMPARE(stat(QFile::encodeName(dir.filePath(u"new/folder"_qs)).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, mode_t(0700));
    }

    void serveRefusesADatabaseItCannotWrite() {
        if (TestDatabase::onPostgres())
            QSKIP("a read-only file is SQLite's");
        TestTls tls;
        const QString tlsError = tls.create();
        QVERIFY2(tlsError.isEmpty(), qPrintable(tlsError));
        // Everything readable by all, the database written by no one but root.
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::ExeOther));
        const QString database = dir.filePath(u"tavlo.sqlite"_qs);
        QVERIFY(run({u"set-price"_qs, u"450000000"_qs, u"--database"_qs, database}).exitCode == 0);
        QStringList arguments{u"serve"_qs, u"--port"_qs, u"0"_qs, u"--database"_qs, database};
        for (const auto &[file, option] : {std::pair(tls.certificateFile(), u"--cert"_qs),
                                           std::pair(tls.keyFile(), u"--key"_qs)}) {
            const QString copy = dir.filePath(QFileInfo(file).fileName());
            QVERIFY(QFile::copy(file, copy));
            QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ReadOther));
            arguments << option << copy;
        }
        QVERIFY(QFile::setPermissions(database, QFile::ReadOwner | QFile::ReadOther));
        QString program = QStringLiteral(TAVLO_SERVICE_EXECUTABLE);
        if (geteuid() == 0) { // root writes any file: run as nobody
            arguments.prepend(program);
            arguments =
                QStringList{u"--reuid=65534"_qs, u"--regid=65534"_qs, u"--clear-groups"_qs} +
                arguments;
            program = u"setpriv"_qs;
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TAVLO_SERVICE_APP_KEY"_qs, QString::fromLatin1(appKey));
        QProcess service;
        service.setProcessEnvironment(environment);
        service.start(program, arguments);
        QVERIFY(service.waitForFinished(30000));
        QVERIFY(service.exitCode() != 0);
        QVERIFY(service.readAllStandardError().contains("database"));
        QVERIFY(!service.readAllStandardOutput().contains("listening"));
    }

    void serveRefusesWithoutAUsableKey_data() {
        QTest::addColumn<QByteArray>("environmentKey");
        QTest::addColumn<QByteArray>("fileKey"); // written to a key file when not empty

        QTest::newRow("no key") << QByteArray() << QByteArray();
        QTest::newRow("short key") << QByteArray("short_key_secret") << QByteArray();
        QTest::newRow("key with other characters")
            << QByteArray("Cli-key-0123456789abcdefg") << QByteArray();
        QTest::newRow("key file with two keys") << QByteArray() << (appKey + "\n" + appKey + "\n");
    }

    void serveRefusesWithoutAUsableKey() {
        QFETCH(QByteArray, environmentKey);
        QFETCH(QByteArray, fileKey);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"TAVLO_SERVICE_APP_KEY"_qs);
        if (!environmentKey.isEmpty())
            environment.insert(u"TAVLO_SERVICE_APP_KEY"_qs, QString::fromLatin1(environmentKey));
        QStringList arguments{u"serve"_qs, u"--port"_qs, u"0"_qs};
        QTemporaryDir dir;
        if (!fileKey.isEmpty()) {
            QFile file(dir.filePath(u"key"_qs));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(fileKey);
            arguments << u"--app-key-file"_qs << file.fileName();
        }
        const Run result = run(arguments + databaseArguments(), environment);
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.err.contains("key"));
        const QByteArray secret = environmentKey.isEmpty() ? appKey : environmentKey;
        QVERIFY(!result.err.contains(secret) && !result.out.contains(secret));
    }

    void serveAnswersWithTheKeyFromItsFile() {
        TestTls tls;
        const QString tlsError = tls.create();
        QVERIFY2(tlsError.isEmpty(), qPrintable(tlsError));
        QTemporaryDir dir;
        QFile keyFile(dir.filePath(u"app_key.txt"_qs));
        QVERIFY(keyFile.open(QIODevice::WriteOnly));
        keyFile.write(appKey + "\n");
        keyFile.close();

        QProcess service;
        service.setProcessChannelMode(QProcess::SeparateChannels);
        service.start(QStringLiteral(TAVLO_SERVICE_EXECUTABLE),
                      QStringList{u"serve"_qs, u"--port"_qs, u"0"_qs, u"--cert"_qs,
                                  tls.certificateFile(), u"--key"_qs, tls.keyFile(),
                                  u"--app-key-file"_qs, keyFile.fileName()} +
                          databaseArguments());
        QByteArray output;
        const QRegularExpression listening(u"listening on https://127\\.0\\.0\\.1:(\\d+)/"_qs);
        QRegularExpressionMatch match;
        QTRY_VERIFY_WITH_TIMEOUT((output += service.readAllStandardOutput(),
                                  match = listening.match(QString::fromUtf8(output)),
                                  match.hasMatch()),
                                 15000);
        const HttpsClient client(match.captured(1).toUShort(), tls.clientConfiguration());
        const QList<QPair<QByteArray, QByteArray>> key{{"X-App-Auth", appKey}};

        QCOMPARE(client.send("GET", u"/api/sync_data.php"_qs, key).status, 503);
        QCOMPARE(run(QStringList{u"set-price"_qs, u"452000000"_qs} + databaseArguments()).exitCode,
                 0);
        // The service picks a price written by another process up within about a second.
        HttpsReply reply;
        QTRY_COMPARE_WITH_TIMEOUT(
            (reply = client.send("GET", u"/api/sync_data.php"_qs, key), reply.status), 200, 10000);
        QVERIFY(reply.body.contains("\"gold_18k_rial\":452000000"));

        service.terminate();
        QVERIFY(service.waitForFinished(10000));
        output += service.readAllStandardOutput();
        const QByteArray errors = service.readAllStandardError();
        QVERIFY(!output.contains(appKey) && !errors.contains(appKey));
    }
};

QTEST_GUILESS_MAIN(TestServiceCli)
#include "tst_service_cli.moc"
