#include "history/history_database.h"
#include "history/history_schema.h"
#include "history_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using Kind = HistoryReport::Kind;

namespace {

QByteArray readAll(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &file, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QList<qint64> listed(HistoryDatabase &database, const QString &search = {}) {
    HistoryQuery query;
    query.search = search;
    QList<qint64> numbers;
    const auto page = database.page(query);
    if (page.value) {
        for (const HistoryRow &row : *page.value)
            numbers.append(row.number);
    }
    return numbers;
}

// Tables with their columns, indexes and triggers by name: what two files must share to be the
// same schema, whatever white space their statements were written with.
QStringList schemaOf(const QString &file) {
    return HistoryFixture::sqliteRows(
        file, u"SELECT m.type, m.name, group_concat(p.name || ':' || p.type || ':' || p.\"notnull\""
              u" || ':' || coalesce(p.dflt_value, '') || ':' || p.pk, ',')"
              u" FROM sqlite_master m LEFT JOIN pragma_table_info(m.name) p"
              u" GROUP BY m.type, m.name ORDER BY m.type, m.name"_qs);
}

} // namespace

// What the history does with the files it meets and makes: damaged, newer, locked, read-only and
// older ones on opening; backups, restores and CSV exports.
class TestHistoryFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    QByteArray _large; // a closed history of 307 estimates, a few hundred pages
    QDateTime _now = QDateTime(QDate(2024, 6, 2), QTime(7, 30), Qt::UTC);

    HistoryDatabase::Options options() {
        HistoryDatabase::Options options;
        options.clock = [this] { return _now; };
        options.busyTimeoutMs = 300;
        return options;
    }

    QString path(const QString &name = u"history.sqlite"_qs) const { return _dir->filePath(name); }

    // A history with the fixture's estimates, closed.
    QString makeHistory(const QString &name, int generated = 0) {
        HistoryDatabase database(path(name), options());
        database.open();
        HistoryFixture::saveAll(database);
        for (const EstimateToSave &estimate : HistoryFixture::generated(generated, _now))
            database.save(estimate);
        return database.path();
    }

private slots:
    void initTestCase() {
        _dir = std::make_unique<QTemporaryDir>();
        _large = readAll(makeHistory(u"large.sqlite"_qs, 300));
        QVERIFY(_large.size() > 100 * 4096);
    }

    void init() { _dir = std::make_unique<QTemporaryDir>(); }

    void unreadableFilesAreMovedAside_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("random bytes") << u"random"_qs;
        QTest::newRow("a text file") << u"text"_qs;
        QTest::newRow("another program's database") << u"foreign"_qs;
        QTest::newRow("pages after the first overwritten") << u"damaged"_qs;
        QTest::newRow("cut in half") << u"truncated"_qs;
    }

    void unreadableFilesAreMovedAside() {
        QFETCH(QString, kind);
        QByteArray bytes;
        if (kind == u"random"_qs) {
            QRandomGenerator random(1);
            for (int i = 0; i < 8192; ++i)
                bytes.append(char(random.bounded(256)));
        } else if (kind == u"text"_qs) {
            bytes = "not a database\n";
        } else if (kind == u"foreign"_qs) {
            QVERIFY(HistoryFixture::sqliteExec(path(u"other.db"_qs),
                                               u"CREATE TABLE notes (text TEXT);"
                                               u" INSERT INTO notes VALUES ('x')"_qs)
                        .isEmpty());
            bytes = readAll(path(u"other.db"_qs));
        } else {
            bytes = _large;
            if (kind == u"damaged"_qs)
                bytes.replace(4096, bytes.size() - 4096, QByteArray(bytes.size() - 4096, '\xA5'));
            else
                bytes.truncate(bytes.size() / 2);
        }
        writeAll(path(), bytes);

        QString movedTo;
        {
            HistoryDatabase database(path(), options());
            const HistoryReport report = database.open();
            QCOMPARE(report.kind, Kind::MovedAside);
            QCOMPARE(report.message, u"پرونده\u200Cی تاریخچه خوانا نبود؛ کنار گذاشته شد و"
                                     u" تاریخچه\u200Cای تازه آغاز شد."_qs);
            QCOMPARE(report.movedTo, path(u"history.sqlite.unreadable-20240602-073000"_qs));
            QCOMPARE(readAll(report.movedTo), bytes);
            movedTo = report.movedTo;
            // A fresh history took its place.
            QCOMPARE(listed(database), QList<qint64>{});
            QCOMPARE(database.save(HistoryFixture::estimates().at(0)).value->number, 1);
        }
        // The next unreadable file of the same second does not replace the first.
        writeAll(path(), "garbage again");
        HistoryDatabase again(path(), options());
        QCOMPARE(again.open().movedTo, movedTo + u"-2"_qs);
        QCOMPARE(readAll(movedTo), bytes);
        QCOMPARE(readAll(movedTo + u"-2"_qs), QByteArray("garbage again"));
    }

    // Damage that opening cannot see (a page deep in the documents) is found by the request
    // that reads it: that request fails, the file is moved aside and a fresh history replaces
    // it, and the report says so once.
    void damageFoundWhileWorkingIsReportedAndReplaced() {
        const QString file = path();
        writeAll(file, _large);
        const QStringList pages = HistoryFixture::sqliteRows(
            file, u"SELECT pageno FROM dbstat WHERE name = 'estimate_documents'"
                  u" AND pagetype = 'leaf' ORDER BY pageno LIMIT 1"_qs);
        QCOMPARE(pages.size(), 1);
        const qint64 page = pages.first().toLongLong();
        QByteArray bytes = _large;
        bytes.replace((page - 1) * 4096, 4096, QByteArray(4096, '\x33'));
        writeAll(file, bytes);

        HistoryDatabase database(file, options());
        QCOMPARE(database.open().kind, Kind::Opened);
        QVERIFY(!database.takeNewReport());
        const auto first = database.estimate(1);
        QVERIFY(!first.ok());
        QCOMPARE(first.error, u"تاریخچه خوانده نشد."_qs);
        const auto report = database.takeNewReport();
        QVERIFY(report.has_value());
        QCOMPARE(report->kind, Kind::MovedAside);
        QCOMPARE(readAll(report->movedTo), bytes);
        QVERIFY(!database.takeNewReport());
        QCOMPARE(listed(database), QList<qint64>{});
        QCOMPARE(database.save(HistoryFixture::estimates().at(0)).value->number, 1);
    }

    // A newer Tavlo's history is left exactly as it is; this one works without history.
    void aNewerVersionIsLeftUntouched() {
        const QString file = makeHistory(u"history.sqlite"_qs);
        QVERIFY(HistoryFixture::sqliteExec(
                    file, u"PRAGMA user_version = %1"_qs.arg(HistorySchema::version + 1))
                    .isEmpty());
        const QByteArray before = readAll(file);

        HistoryDatabase database(file, options());
        const HistoryReport report = database.open();
        QCOMPARE(report.kind, Kind::FutureVersion);
        QCOMPARE(report.message, u"تاریخچه با نسخه\u200Cای تازه\u200Cتر از تاولو ساخته شده است؛"
                                 u" تا به\u200Cروزرسانی برنامه، تاریخچه در دسترس نیست."_qs);
        QVERIFY(!report.canRead());
        const auto saved = database.save(HistoryFixture::estimates().at(0));
        QVERIFY(!saved.ok());
        QCOMPARE(saved.error, HistoryDatabase::unavailableText());
        QVERIFY(!database.page({}).ok());
        QCOMPARE(readAll(file), before);
        QCOMPARE(QDir(_dir->path()).entryList({u"*unreadable*"_qs}), QStringList{});
    }

    // Another program holding the file locked keeps the history out for now; it is neither moved
    // nor changed, and opening works again once the lock is gone.
    void aLockedFileIsLeftAndTriedAgain() {
        const QString file = makeHistory(u"history.sqlite"_qs);
        QProcess shell;
        shell.start(u"sqlite3"_qs, {file});
        QVERIFY(shell.waitForStarted());
        // The shell waits for any reader of ours to finish, then keeps the file to itself.
        shell.write(".timeout 10000\nPRAGMA locking_mode=EXCLUSIVE;\nBEGIN EXCLUSIVE;\n"
                    "SELECT count(*) FROM estimates;\n");
        QTRY_COMPARE_WITH_TIMEOUT(
            HistoryFixture::sqliteInteger(file, u"SELECT count(*) FROM estimates"_qs), -1, 10000);
        HistoryDatabase database(file, options());
        QCOMPARE(database.open().kind, Kind::Locked);
        QCOMPARE(database.report().message,
                 u"برنامه\u200Cی دیگری تاریخچه را قفل کرده است؛ فعلاً تاریخچه در دسترس نیست."_qs);
        QVERIFY(!database.save(HistoryFixture::estimates().at(0)).ok());

        shell.closeWriteChannel();
        QVERIFY(shell.waitForFinished(10000));
        QCOMPARE(database.open().kind, Kind::Opened);
        QCOMPARE(listed(database), (QList<qint64>{7, 6, 5, 4, 3, 2, 1}));
    }

    // A file this user may read but not write: the list works, saving says why it cannot.
    // Run in another process, as another user when the tests run as root (root writes anyway).
    void aReadOnlyFileIsListedButNotWritten() {
        QVERIFY(::chmod(QFile::encodeName(_dir->path()).constData(), 0755) == 0);
        const QString shared = path(u"shared"_qs);
        QVERIFY(QDir().mkpath(shared));
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0777) == 0);
        const QString file = makeHistory(u"shared/history.sqlite"_qs);
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0444) == 0);

        QProcess child;
        QStringList command{QStringLiteral(HISTORY_CHILD), u"probe"_qs, file};
        if (::geteuid() == 0)
            command = QStringList{u"--reuid=65534"_qs, u"--regid=65534"_qs, u"--clear-groups"_qs} +
                      command;
        child.start(::geteuid() == 0 ? u"setpriv"_qs : command.takeFirst(), command);
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        // ReadOnly, seven estimates listed, the save refused.
        QCOMPARE(child.readAllStandardOutput(), QByteArray("5 7 0\n"));
        QCOMPARE(HistoryFixture::sqliteInteger(file, u"SELECT count(*) FROM estimates"_qs), 7);
    }

    void migratesFromEveryEarlierVersion_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<double>("price"); // the last price it kept, 0 for none
        QTest::newRow("version 1") << u"history_v1.sql"_qs << 0.0;
        QTest::newRow("version 2") << u"history_v2.sql"_qs << 0.0;
        QTest::newRow("version 3") << u"history_v3.sql"_qs << 45'000'000.0;
    }

    void migratesFromEveryEarlierVersion() {
        QFETCH(QString, fixture);
        QFETCH(double, price);
        QFile sql(QStringLiteral(HISTORY_FIXTURES) + u'/' + fixture);
        QVERIFY(sql.open(QIODevice::ReadOnly));
        const QString file = path();
        QCOMPARE(HistoryFixture::sqliteExec(file, QString::fromUtf8(sql.readAll())), QString());

        HistoryDatabase database(file, options());
        QCOMPARE(database.open().kind, Kind::Opened);
        QCOMPARE(HistoryFixture::sqliteInteger(file, u"PRAGMA user_version"_qs),
                 HistorySchema::version);

        QCOMPARE(listed(database), (QList<qint64>{3, 2, 1}));
        const auto two = database.estimate(2);
        QVERIFY(two.ok());
        QCOMPARE(two.value->document, HistoryFixture::document(u"two"_qs));
        QCOMPARE(two.value->row.summary, HistoryFixture::estimates().at(1).summary);
        QCOMPARE(two.value->row.createdAt, HistoryFixture::estimates().at(1).createdAt);
        // Deleted long before this opening: removed for good.
        QVERIFY(!database.estimate(4).ok());
        QCOMPARE(listed(database, u"رضا"_qs), (QList<qint64>{2, 1}));
        QCOMPARE(listed(database, u"احمدی 0919"_qs), (QList<qint64>{3}));
        // Number 5 was given once; it is not given again.
        QCOMPARE(database.save(HistoryFixture::estimates().at(6)).value->number, 6);
        QCOMPARE(listed(database, u"kaveh"_qs), (QList<qint64>{6}));
        QCOMPARE(database.lastPrice().value->value_or(LastPrice{}).rial, price);
        QVERIFY(database.recordPrice(46'000'000, _now, std::nullopt).ok());
        QCOMPARE(database.lastPrice().value->value_or(LastPrice{}).rial, 46'000'000.0);

        HistoryDatabase fresh(path(u"fresh.sqlite"_qs));
        fresh.open();
        QCOMPARE(schemaOf(file), schemaOf(fresh.path()));
    }

    // Exactly what a spreadsheet program reads: the byte-order mark, CR LF, quoting, formulas
    // defused, Latin digits, Jalali and ISO dates in Tehran's time, the Jalali date and the
    // phone kept as texts (a leading left-to-right mark), the phone in Latin digits.
    void csvHoldsExactBytes() {
        HistoryDatabase database(path(), options());
        database.open();
        const QTimeZone zone = HistoryFixture::tehran();
        const auto at = [&zone](int y, int m, int d, int h, int min) {
            return QDateTime(QDate(y, m, d), QTime(h, min), zone);
        };
        database.save({"{}",
                       {u"علی \"طلا\", رضایی"_qs, u"0912 123 4560"_qs, u"انگشتر\nگوشواره"_qs,
                        131240000, 131240000},
                       at(2024, 3, 19, 23, 59)});
        database.save({"{}",
                       {u"=HYPERLINK(\"x\")"_qs, u"+98 912"_qs, u" سکه "_qs, 5000000, -46666667},
                       at(2024, 3, 20, 0, 0)});
        database.save(
            {"{}", {u"Sara"_qs, u"۰۹۱۲۱۲۳۴۵۶۷"_qs, u"ring"_qs, 0, 0}, at(2024, 4, 3, 12, 0)});
        database.save({"{}", {u"حذف\u200Cشده"_qs, {}, {}, 1, 1}, at(2024, 4, 3, 13, 0)});
        database.setDeleted(4, true);

        const QByteArray header = "\xEF\xBB\xBF"
                                  "شماره,تاریخ (شمسی),تاریخ میلادی (ISO 8601),مشتری,تلفن,شرح,"
                                  "جمع کل (ریال),قابل پرداخت (ریال)\r\n";
        const QByteArray mark = "\u200E";
        const QByteArray first = "1," + mark + "1402/12/29 23:59,2024-03-19 23:59:00," +
                                 "\"علی \"\"طلا\"\", رضایی\"," + mark + "0912 123 4560," +
                                 "\"انگشتر\nگوشواره\",131240000,131240000\r\n";
        const QByteArray second = "2," + mark + "1403/01/01 00:00,2024-03-20 00:00:00," +
                                  "\"'=HYPERLINK(\"\"x\"\")\"," + mark + "+98 912," +
                                  "\" سکه \",5000000,-46666667\r\n";
        const QByteArray third = "3," + mark + "1403/01/15 12:00,2024-04-03 12:00:00,Sara," + mark +
                                 "09121234567,ring,0,0\r\n";

        QVERIFY(database.exportCsv(path(u"all.csv"_qs), {}, {}, zone).ok());
        QCOMPARE(readAll(path(u"all.csv"_qs)), header + first + second + third);
        QCOMPARE(database.csv({}, {}, zone).value.value_or(""), header + first + second + third);

        QVERIFY(
            database
                .exportCsv(path(u"range.csv"_qs), at(2024, 3, 20, 0, 0), at(2024, 4, 3, 0, 0), zone)
                .ok());
        QCOMPARE(readAll(path(u"range.csv"_qs)), header + second);

        // A file where the folder should be: no export can be written there, even as root.
        const auto failed = database.exportCsv(path(u"all.csv/x.csv"_qs), {}, {}, zone);
        QVERIFY(!failed.ok());
        QCOMPARE(failed.error, u"پرونده\u200Cی خروجی نوشته نشد."_qs);
    }

    // A backup brings back exactly what it held; numbers given since are not given again.
    void backupAndRestoreRoundTrip() {
        HistoryDatabase database(makeHistory(u"history.sqlite"_qs), options());
        database.open();
        const QString backup = path(u"backups/tavlo.sqlite"_qs);
        QDir().mkpath(path(u"backups"_qs));
        QVERIFY(database.backup(backup).ok());
        QCOMPARE(QDir(path(u"backups"_qs)).entryList(QDir::Files), QStringList{u"tavlo.sqlite"_qs});
        QCOMPARE(HistoryFixture::sqliteRows(backup, u"PRAGMA journal_mode"_qs),
                 QStringList{u"delete"_qs});
        QCOMPARE(QFileInfo(backup).permissions() & 0x0077, QFileDevice::Permissions());

        database.setDeleted(3, true);
        database.purge(3);
        QCOMPARE(database.save(HistoryFixture::estimates().at(0)).value->number, 8);
        QCOMPARE(listed(database).size(), 7);

        const auto restored = database.restore(backup);
        QVERIFY2(restored.ok(), qPrintable(restored.detail));
        QCOMPARE(listed(database), (QList<qint64>{7, 6, 5, 4, 3, 2, 1}));
        QCOMPARE(database.estimate(3).value->document, HistoryFixture::document(u"three"_qs));
        QCOMPARE(listed(database, u"احمدی"_qs), QList<qint64>{3});
        QCOMPARE(database.save(HistoryFixture::estimates().at(0)).value->number, 9);

        // Another connection (a second copy of the app) sees the restored history.
        HistoryDatabase other(database.path());
        QCOMPARE(other.open().kind, Kind::Opened);
        QCOMPARE(listed(other).size(), 8);

        // A backup over an older one replaces it whole.
        QVERIFY(database.backup(backup).ok());
        QCOMPARE(HistoryFixture::sqliteInteger(backup, u"SELECT count(*) FROM estimates"_qs), 8);
    }

    void restoreRefusesWhatIsNoTavloHistory_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const QString unreadable = u"این پرونده خوانا نیست؛ چیزی جایگزین نشد."_qs;
        const QString foreign =
            u"این پرونده پشتیبان تاریخچه\u200Cی تاولو نیست؛ چیزی جایگزین نشد."_qs;
        QTest::newRow("missing") << u"missing"_qs << unreadable;
        QTest::newRow("random bytes") << u"random"_qs << unreadable;
        QTest::newRow("damaged pages") << u"damaged"_qs << unreadable;
        QTest::newRow("an empty file") << u"empty"_qs << foreign;
        QTest::newRow("another program's database") << u"foreign"_qs << foreign;
        QTest::newRow("a newer Tavlo's backup")
            << u"future"_qs
            << u"این پشتیبان را نسخه\u200Cای تازه\u200Cتر از تاولو ساخته است؛ چیزی جایگزین نشد."_qs;
    }

    void restoreRefusesWhatIsNoTavloHistory() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString candidate = path(u"candidate.sqlite"_qs);
        if (kind == u"random"_qs) {
            writeAll(candidate, QByteArray(10000, '\x5A'));
        } else if (kind == u"empty"_qs) {
            writeAll(candidate, {});
        } else if (kind == u"foreign"_qs) {
            QVERIFY(
                HistoryFixture::sqliteExec(candidate, u"CREATE TABLE estimates (x)"_qs).isEmpty());
        } else if (kind == u"future"_qs) {
            HistoryDatabase source(makeHistory(u"source.sqlite"_qs), options());
            source.open();
            QVERIFY(source.backup(candidate).ok());
            QVERIFY(HistoryFixture::sqliteExec(
                        candidate, u"PRAGMA user_version = %1"_qs.arg(HistorySchema::version + 1))
                        .isEmpty());
        } else if (kind == u"damaged"_qs) {
            writeAll(candidate, QByteArray(_large).replace(8 * 4096, 40 * 4096,
                                                           QByteArray(40 * 4096, '\x01')));
        }
        HistoryDatabase database(makeHistory(u"history.sqlite"_qs), options());
        database.open();
        const QByteArray documentBefore = database.estimate(5).value->document;

        const auto refused = database.restore(candidate);
        QVERIFY(!refused.ok());
        QCOMPARE(refused.error, message);
        QCOMPARE(listed(database), (QList<qint64>{7, 6, 5, 4, 3, 2, 1}));
        QCOMPARE(database.estimate(5).value->document, documentBefore);
        QCOMPARE(database.save(HistoryFixture::estimates().at(0)).value->number, 8);
    }

    // A backup made by an earlier version comes back upgraded.
    void restoreTakesAnOlderVersion() {
        QFile sql(QStringLiteral(HISTORY_FIXTURES) + u"/history_v1.sql"_qs);
        QVERIFY(sql.open(QIODevice::ReadOnly));
        const QString old = path(u"old.sqlite"_qs);
        QVERIFY(HistoryFixture::sqliteExec(old, QString::fromUtf8(sql.readAll())).isEmpty());

        HistoryDatabase database(makeHistory(u"history.sqlite"_qs), options());
        database.open();
        const auto restored = database.restore(old);
        QVERIFY2(restored.ok(), qPrintable(restored.detail));
        QCOMPARE(HistoryFixture::sqliteInteger(database.path(), u"PRAGMA user_version"_qs),
                 HistorySchema::version);
        QCOMPARE(listed(database), (QList<qint64>{3, 2, 1}));
        QCOMPARE(listed(database, u"رضا"_qs), (QList<qint64>{2, 1}));
        QCOMPARE(database.save(HistoryFixture::estimates().at(0)).value->number, 8);
        QCOMPARE(HistoryFixture::sqliteInteger(old, u"PRAGMA user_version"_qs), 1);
    }

    // Writing a backup over the history itself would replace the live file under SQLite.
    void aBackupNeverReplacesTheHistory() {
        HistoryDatabase database(makeHistory(u"history.sqlite"_qs), options());
        database.open();
        QVERIFY(QFile::link(database.path(), path(u"link.sqlite"_qs)));
        for (const QString &target :
             {database.path(), path(u"link.sqlite"_qs), path(u"./history.sqlite"_qs)}) {
            const auto refused = database.backup(target);
            QVERIFY(!refused.ok());
            QCOMPARE(refused.error, u"پشتیبان را نمی\u200Cتوان روی خود تاریخچه نوشت."_qs);
        }
        QCOMPARE(listed(database).size(), 7);
        const auto failed = database.backup(path(u"no/such/folder/b.sqlite"_qs));
        QVERIFY(!failed.ok());
        QCOMPARE(failed.error, u"پشتیبان ساخته نشد."_qs);
    }
};

QTEST_GUILESS_MAIN(TestHistoryFiles)
#include "tst_history_files.moc"
