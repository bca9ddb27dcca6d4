// What the outputs' state reports kept is on disk: the process is killed (SIGKILL) as soon as it
// has said so, and the history, reopened, holds the estimate under its number, byte for byte.
#include "estimate/estimate_document.h"
#include "history/history_database.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestEstimateKeepDurability : public QObject {
    Q_OBJECT
private slots:
    void keptSurvivesAKill() {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"history.sqlite"_qs);
        QList<QPair<qint64, QByteArray>> kept;
        for (int round = 0; round < 5; ++round) {
            QProcess child;
            child.start(QStringLiteral(ESTIMATE_KEEP_CHILD), {file, u"مشتری %1"_qs.arg(round)});
            QVERIFY(child.waitForStarted());
            QByteArray output;
            QTRY_VERIFY_WITH_TIMEOUT(
                (output += child.readAllStandardOutput(), output.endsWith('\n')), 30000);
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            const QList<QByteArray> parts = output.trimmed().split(' ');
            QCOMPARE(parts.size(), 2);
            kept.append({parts[0].toLongLong(), QByteArray::fromBase64(parts[1])});
        }

        HistoryDatabase database(file);
        QCOMPARE(database.open().kind, HistoryReport::Kind::Opened);
        for (qsizetype i = 0; i < kept.size(); ++i) {
            const auto &[number, document] = kept[i];
            QCOMPARE(number, qint64(i + 1));
            const auto stored = database.estimate(number);
            QVERIFY2(stored.ok(), qPrintable(u"estimate %1 lost"_qs.arg(number)));
            QCOMPARE(stored.value->document, document);
            // The document is the estimate as printed: shop, time and customer in it.
            const EstimateDocument::Read read = EstimateDocument::fromJson(document);
            QVERIFY2(read.estimate, qPrintable(read.error));
            QCOMPARE(read.estimate->shop().name, u"طلای نمونه"_qs);
            QCOMPARE(read.estimate->createdAt(), stored.value->row.createdAt);
            QCOMPARE(read.estimate->customer().name, u"مشتری %1"_qs.arg(i));
            QCOMPARE(stored.value->row.summary.customerName, u"مشتری %1"_qs.arg(i));
        }
    }

    // The app's own history goes with the app: a run that kept an estimate ends when it quits.
    void appEndsAfterKeeping() {
        QTemporaryDir dir;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_DATA_HOME"_qs, dir.path());
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(ESTIMATE_KEEP_CHILD), {u"-"_qs, u"مشتری"_qs});
        const bool ended = child.waitForFinished(20000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        QVERIFY2(ended, "still running after it quit");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(child.readAllStandardOutput().startsWith("1 "));
    }
};

QTEST_GUILESS_MAIN(TestEstimateKeepDurability)
#include "tst_estimate_keep_durability.moc"
