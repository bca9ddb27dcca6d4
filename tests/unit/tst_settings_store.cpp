#include "platform/settings_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The real QSettings-backed store, on files in a temporary folder.
class TestSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void writesSurviveANewStore() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tavlo.ini"_qs);
        QVERIFY(QSettingsStore(path).write(u"profit"_qs, u"7.5"_qs).isEmpty());

        QSettingsStore reopened(path);
        const auto read = reopened.read(u"profit"_qs);
        QVERIFY(read.ok());
        QCOMPARE(read.value, std::optional<QString>(u"7.5"_qs));
        QCOMPARE(reopened.read(u"tax"_qs).value, std::nullopt);
    }

    void emptyTextIsStoredAsPresent() {
        QTemporaryDir dir;
        QSettingsStore store(dir.filePath(u"tavlo.ini"_qs));
        QVERIFY(store.write(u"wage"_qs, QString()).isEmpty());
        const auto read = store.read(u"wage"_qs);
        QVERIFY(read.value.has_value());
        QVERIFY(read.value->isEmpty());
    }

    void unwritablePlaceReportsAnError() {
        QTemporaryDir dir;
        // A regular file where the store's folder should be: no write can succeed, even as root.
        const QString blocker = dir.filePath(u"blocker"_qs);
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QSettingsStore store(blocker + u"/tavlo.ini"_qs);
        QVERIFY(!store.write(u"tax"_qs, u"9"_qs).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
