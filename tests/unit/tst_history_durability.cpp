#include "history/history_database.h"
#include "history_fixture.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// "NUMBER TAG" lines of a history_child, complete ones only.
QList<QPair<qint64, QString>> savesPrinted(const QByteArray &output) {
    QList<QPair<qint64, QString>> saves;
    const QList<QByteArray> lines = output.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> parts = lines[i].split(' ');
        if (parts.size() == 2)
            saves.append({parts[0].toLongLong(), QString::fromUtf8(parts[1])});
    }
    return saves;
}

} // namespace

// What the app reports saved is on disk, whatever happens to the process, and two copies of the
// app can keep one history between them.
class TestHistoryDurability : public QObject {
    Q_OBJECT

    // Every save printed is stored with its own document, under a number given once.
    static void verifyStored(const QString &file, const QList<QPair<qint64, QString>> &saves) {
        HistoryDatabase database(file);
        QCOMPARE(database.open().kind, HistoryReport::Kind::Opened);
        QSet<qint64> numbers;
        for (const auto &[number, tag] : saves) {
            QVERIFY2(!numbers.contains(number),
                     qPrintable(u"number %1 given twice"_qs.arg(number)));
            numbers.insert(number);
            const auto stored = database.estimate(number);
            QVERIFY2(stored.ok(), qPrintable(u"estimate %1 (%2) lost"_qs.arg(number).arg(tag)));
            QVERIFY(stored.value->document.contains(tag.toUtf8()));
        }
        const auto next = database.save({"{}", {}, {}});
        QVERIFY(next.ok());
        QVERIFY(!numbers.contains(next.value->number));
        QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList({u"*unreadable*"_qs}),
                 QStringList{});
    }

private slots:
    // The process saving is killed (SIGKILL) at random moments, several times over one file.
    void reportedSavesSurviveAKill() {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"history.sqlite"_qs);
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        QList<QPair<qint64, QString>> printed;
        for (int round = 0; round < 6; ++round) {
            QProcess child;
            child.start(QStringLiteral(HISTORY_CHILD), {u"save"_qs, file});
            QVERIFY(child.waitForStarted());
            QByteArray output;
            const int before = int(random.bounded(1, 40));
            QTRY_VERIFY_WITH_TIMEOUT(
                (output += child.readAllStandardOutput(), savesPrinted(output).size() >= before),
                30000);
            QTest::qWait(int(random.bounded(25)));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            output += child.readAllStandardOutput();
            printed += savesPrinted(output);
        }
        QVERIFY2(printed.size() >= 6, qPrintable(u"seed %1"_qs.arg(seed)));
        verifyStored(file, printed);
        if (QTest::currentTestFailed())
            qWarning("random seed %u", seed);
    }

    // Two copies saving at once (and making the file between them), while this process reads
    // and saves too.
    void twoCopiesShareOneFile() {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"history.sqlite"_qs);
        constexpr int each = 120;
        std::array<QProcess, 2> children;
        for (QProcess &child : children)
            child.start(QStringLiteral(HISTORY_CHILD), {u"save"_qs, file, QString::number(each)});

        HistoryDatabase mine(file);
        QTRY_VERIFY_WITH_TIMEOUT(mine.open().canWrite(), 10000);
        QList<QPair<qint64, QString>> saves;
        for (int i = 0; children[0].state() != QProcess::NotRunning ||
                        children[1].state() != QProcess::NotRunning;
             ++i) {
            QVERIFY(mine.page({}).ok());
            if (i % 10 == 0) {
                const QString tag = u"mine-%1"_qs.arg(i);
                const auto saved = mine.save({HistoryFixture::document(tag), {}, {}});
                QVERIFY2(saved.ok(), qPrintable(saved.detail));
                saves.append({saved.value->number, tag});
            }
            QTest::qWait(5);
        }
        for (QProcess &child : children) {
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 0);
            const auto printed = savesPrinted(child.readAllStandardOutput());
            QCOMPARE(printed.size(), each);
            saves += printed;
        }
        verifyStored(file, saves);
    }
};

QTEST_GUILESS_MAIN(TestHistoryDurability)
#include "tst_history_durability.moc"
