#pragma once

#include "memory_settings_store.h"
#include "test_https_server.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <vector>

// What the QML tests reach of the C++ side: the settings store they run on, the addresses
// that the views asked to open, and local HTTPS servers standing in for the website and the
// price service, so no test talks to anything beyond this machine.
class TestBridge : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY openedUrlsChanged)
    Q_PROPERTY(int webRequests READ webRequests NOTIFY webRequestsChanged)
    Q_PROPERTY(int priceRequests READ priceRequests NOTIFY priceRequestsChanged)

public:
    explicit TestBridge(QObject *parent = nullptr);
    ~TestBridge() override;

    QStringList openedUrls() const { return _openedUrls; }
    int webRequests() const { return int(_webServer->requests().size()); }
    int priceRequests() const { return int(_apiServer->requests().size()); }

    Q_INVOKABLE void resetStore();
    Q_INVOKABLE QString storedValue(const QString &key) const;
    Q_INVOKABLE void storeValue(const QString &key, const QString &value);
    Q_INVOKABLE void clearOpenedUrls();
    // How the website's server answers from now on.
    Q_INVOKABLE void setWebReply(int status, int delayMs = 0);
    // How the price service answers from now on.
    Q_INVOKABLE void setPriceReply(int status, const QString &body, int delayMs = 0);
    // Types text into the window that has the focus, one key per character, as a keyboard
    // layout of any script does (Qt Quick Test's keyClick knows Latin characters only).
    Q_INVOKABLE void typeText(const QString &text);
    // WCAG's relative luminance of a colour, and the contrast ratio of a foreground (blended
    // over the background by its alpha) against an opaque background: 1 to 21.
    Q_INVOKABLE static double luminance(const QColor &color);
    Q_INVOKABLE static double contrastRatio(const QColor &foreground, const QColor &background);
    // Turns Qt's accessibility on or off, as a screen reader's arrival does: controls then hand
    // screen readers what Qt adds of its own (roles, descriptions).
    Q_INVOKABLE static void setAccessibilityActive(bool active);
    // A fresh empty folder, gone with the bridge; the names in a folder (hidden ones too); a
    // file's content, and writing one.
    Q_INVOKABLE QString newFolder();
    Q_INVOKABLE static QStringList fileNames(const QString &folder);
    Q_INVOKABLE static QString fileText(const QString &path);
    Q_INVOKABLE static bool writeFile(const QString &path, const QString &text);
    // Whether CUPS' lp is on the PATH from now on: a PATH of a folder holding a fake lp (and an
    // lpstat that lists no printer), or one without it. Screens made after this see it so.
    Q_INVOKABLE void setLpPresent(bool present);
    Q_INVOKABLE void restorePath();
    // Lines put straight into the estimate session (as the calculator adds them), and the live
    // price it keeps; false when the session refuses the line.
    Q_INVOKABLE static bool addNewPiece(QObject *session, const QString &description, double grams,
                                        double gram18, double wagePercent, double profitPercent,
                                        double taxPercent);
    Q_INVOKABLE static bool addOldGold(QObject *session, const QString &description, double grams,
                                       double gram18, double purity, double deductionPercent);
    Q_INVOKABLE static void setMarketPrice(QObject *session, double gram18);
    Q_INVOKABLE static QString environment(const QString &name) {
        return qEnvironmentVariable(name.toLatin1().constData());
    }
    // Saves what a window shows as a PNG.
    Q_INVOKABLE static bool saveWindow(QObject *window, const QString &path);
    // The app's history from now on: a new one of `count` generated estimates, the newest a
    // minute ago and `minutesApart` between them, or a file made beforehand. Its path.
    Q_INVOKABLE QString newHistory(int count, int minutesApart = 60);
    Q_INVOKABLE static void useHistory(const QString &path);
    // The app's history from now on: a file a newer Tavlo made.
    Q_INVOKABLE QString newerTavlosHistory();
    // How many estimates the app's history holds (deleted ones included until purged).
    Q_INVOKABLE int storedEstimates() const;
    // How many prices received it keeps.
    Q_INVOKABLE int keptPrices() const;

signals:
    void openedUrlsChanged();
    void webRequestsChanged();
    void priceRequestsChanged();

private:
    std::shared_ptr<MemorySettingsStore> _store;
    QStringList _openedUrls;
    std::unique_ptr<TestHttpsServer> _webServer;
    std::unique_ptr<TestHttpsServer> _apiServer;
    std::vector<std::unique_ptr<QTemporaryDir>> _folders;
    // The app's data folder for the whole run (the history is made there), and the PATH
    // folders with and without lp.
    QTemporaryDir _dataHome;
    QTemporaryDir _withLp;
    QTemporaryDir _withoutLp;
    QByteArray _path;
};
