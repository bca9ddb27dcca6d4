#include "platform/url_opener.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {
QStringList *messages = nullptr;
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &text) {
    if (messages)
        messages->append(text);
}

// PATH and the browser variables as a machine with only the given programs would have them.
class BareMachine {
public:
    BareMachine() {
        _path = qgetenv("PATH");
        _browser = qgetenv("BROWSER");
        _defaultBrowser = qgetenv("DEFAULT_BROWSER");
        qputenv("PATH", QFile::encodeName(_bin.path()));
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
    }
    ~BareMachine() {
        qputenv("PATH", _path);
        restore("BROWSER", _browser);
        restore("DEFAULT_BROWSER", _defaultBrowser);
    }
    QString addProgram(const QString &name) {
        QFile program(_bin.filePath(name));
        program.open(QIODevice::WriteOnly);
        program.write("#!/bin/sh\nexit 0\n");
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return program.fileName();
    }

private:
    static void restore(const char *name, const QByteArray &value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QTemporaryDir _bin;
    QByteArray _path, _browser, _defaultBrowser;
};
} // namespace

class TestUrlOpener : public QObject {
    Q_OBJECT
private slots:
    void noBrowserMeansNoAndSilence() {
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
        QSKIP("only Unix desktops can lack a program for web addresses");
#endif
        BareMachine machine;
        const QUrl site(QStringLiteral("https://tavlo.example/"));
        QVERIFY(!UrlOpener::canOpen(site));

        QStringList seen;
        messages = &seen;
        const auto previous = qInstallMessageHandler(captureMessage);
        UrlOpener::open(site);
        qInstallMessageHandler(previous);
        messages = nullptr;
        QCOMPARE(seen, QStringList{});
    }

    void aBrowserOnThePathOrNamedMeansYes_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("variable");
        QTest::newRow("xdg-open on the path") << u"xdg-open"_qs << QByteArray();
        QTest::newRow("firefox on the path") << u"firefox"_qs << QByteArray();
        QTest::newRow("BROWSER names a program") << u"my-browser"_qs << QByteArray("BROWSER");
        QTest::newRow("DEFAULT_BROWSER names one")
            << u"my-browser"_qs << QByteArray("DEFAULT_BROWSER");
    }
    void aBrowserOnThePathOrNamedMeansYes() {
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
        QSKIP("only Unix desktops can lack a program for web addresses");
#endif
        QFETCH(QString, program);
        QFETCH(QByteArray, variable);
        BareMachine machine;
        const QString path = machine.addProgram(program);
        if (!variable.isEmpty()) {
            qputenv("PATH", "/nonexistent");
            qputenv(variable.constData(), QFile::encodeName(path));
        }
        QVERIFY(UrlOpener::canOpen(QUrl(QStringLiteral("https://tavlo.example/"))));
        // Even with a browser, only well-formed https addresses are handed over.
        QVERIFY(!UrlOpener::canOpen(QUrl(QStringLiteral("http://tavlo.example/"))));
        QVERIFY(!UrlOpener::canOpen(QUrl(QStringLiteral("https:///path"))));
    }
};

QTEST_MAIN(TestUrlOpener)
#include "tst_url_opener.moc"
