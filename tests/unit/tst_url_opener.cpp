#include "platform/url_opener.h"

#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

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
    QString addProgram(const QString &name, const QByteArray &body = "exit 0\n") {
        QFile program(_bin.filePath(name));
        program.open(QIODevice::WriteOnly);
        program.write("#!/bin/sh\n" + body);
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

public:
    QTemporaryDir _bin;

private:
    QByteArray _path, _browser, _defaultBrowser;
};
// Standard output and error of this process go to files while it lives, as a terminal would
// show them.
class CapturedOutput {
public:
    CapturedOutput() {
        for (int fd : {1, 2}) {
            std::fflush(nullptr);
            _saved[fd - 1] = ::dup(fd);
            QFile &file = _files[fd - 1];
            file.setFileName(_dir.filePath(QString::number(fd)));
            file.open(QIODevice::ReadWrite);
            ::dup2(file.handle(), fd);
        }
    }
    ~CapturedOutput() { restore(); }
    QByteArray restore() {
        QByteArray both;
        for (int fd : {1, 2}) {
            if (_saved[fd - 1] < 0)
                continue;
            std::fflush(nullptr);
            ::dup2(_saved[fd - 1], fd);
            ::close(_saved[fd - 1]);
            _saved[fd - 1] = -1;
            _files[fd - 1].seek(0);
            both += _files[fd - 1].readAll();
        }
        return both;
    }

private:
    QTemporaryDir _dir;
    QFile _files[2];
    int _saved[2] = {-1, -1};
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
        UrlOpener opener;
        QSignalSpy failed(&opener, &UrlOpener::openFailed);
        opener.open(site);
        qInstallMessageHandler(previous);
        messages = nullptr;
        QCOMPARE(seen, QStringList{});
        // Said once, in the app.
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), UrlOpener::failureText(site));
    }

    // Whatever the program that opens the address prints never reaches the app's output; its
    // failure (xdg-open's exit status: 3 nothing found, 4 the browser failed) is said once.
    void theOpeningProgramIsQuiet_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("local");
        QTest::newRow("xdg-open opens it") << u"xdg-open"_qs << 0 << false;
        QTest::newRow("xdg-open finds no browser") << u"xdg-open"_qs << 3 << false;
        QTest::newRow("xdg-open's browser fails") << u"xdg-open"_qs << 4 << false;
        QTest::newRow("a browser named by BROWSER") << u"my-browser"_qs << 0 << false;
        QTest::newRow("a saved file, nothing opens it") << u"xdg-open"_qs << 3 << true;
    }

    void theOpeningProgramIsQuiet() {
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
        QSKIP("Windows and macOS open addresses through the shell");
#endif
        QFETCH(QString, program);
        QFETCH(int, exitCode);
        QFETCH(bool, local);
        BareMachine machine;
        const QString done = machine._bin.filePath(u"done"_qs);
        const QByteArray body = "for i in 1 2 3 4 5 6 7 8 9 10; do echo \"line $i: $1\"; echo "
                                "\"warning $i\" >&2; done\n: > '" +
                                QFile::encodeName(done) + "'\nexit " +
                                QByteArray::number(exitCode) + "\n";
        const QString path = machine.addProgram(program, body);
        if (program != u"xdg-open"_qs)
            qputenv("BROWSER", QFile::encodeName(path));
        const QUrl url = local ? QUrl::fromLocalFile(machine._bin.path())
                               : QUrl(QStringLiteral("https://tavlo.example/"));

        UrlOpener opener;
        QSignalSpy failed(&opener, &UrlOpener::openFailed);
        CapturedOutput output;
        opener.open(url);
        QTRY_VERIFY(QFileInfo::exists(done));
        QTest::qWait(100); // its end is reported
        const QByteArray printed = output.restore();
        QCOMPARE(printed, QByteArray());
        QCOMPARE(failed.size(), exitCode == 0 ? 0 : 1);
        if (exitCode != 0)
            QCOMPARE(failed.first().first().toString(), UrlOpener::failureText(url));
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
