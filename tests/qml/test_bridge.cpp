#include "test_bridge.h"

#include "estimate/estimate_session.h"
#include "history/history_store.h"
#include "history_fixture.h"
#include "platform/url_opener.h"
#include "services/service_endpoint.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cmath>

TestBridge::TestBridge(QObject *parent)
    : QObject(parent)
    , _webServer(std::make_unique<TestHttpsServer>())
    , _apiServer(std::make_unique<TestHttpsServer>()) {
    ServiceEndpoint::overrideWeb(_webServer->endpoint());
    ServiceEndpoint::overrideApi(_apiServer->endpoint());
    connect(_webServer.get(), &TestHttpsServer::requestReceived, this,
            &TestBridge::webRequestsChanged);
    connect(_apiServer.get(), &TestHttpsServer::requestReceived, this,
            &TestBridge::priceRequestsChanged);
    _store = std::make_shared<MemorySettingsStore>();
    SettingsStore::setInstance(_store);
    // The history the estimate screen keeps estimates in lands in a folder of the run's own.
    qputenv("XDG_DATA_HOME", QFile::encodeName(_dataHome.path()));
    _path = qgetenv("PATH");
    for (const char *tool : {"lp", "lpstat"}) {
        QFile script(QDir(_withLp.path()).filePath(QLatin1String(tool)));
        if (script.open(QIODevice::WriteOnly)) {
            script.write("#!/bin/sh\nexit 0\n");
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    UrlOpener::setHandler([this](const QUrl &url) {
        _openedUrls << url.toString();
        emit openedUrlsChanged();
        return true;
    });
}

void TestBridge::setLpPresent(bool present) {
    qputenv("PATH", QFile::encodeName(present ? _withLp.path() : _withoutLp.path()));
}

void TestBridge::restorePath() {
    qputenv("PATH", _path);
}

TestBridge::~TestBridge() {
    qputenv("PATH", _path);
    UrlOpener::setHandler({});
    ServiceEndpoint::overrideWeb(std::nullopt);
    ServiceEndpoint::overrideApi(std::nullopt);
}

// Emptied in place: the theme store made at start-up keeps writing into the same store.
void TestBridge::resetStore() {
    _store->values.clear();
    _store->failReads = false;
    _store->failWrites = false;
    _store->writeLog.clear();
    _store->beforeWrite = {};
}

QString TestBridge::storedValue(const QString &key) const {
    return _store->values.value(key, QStringLiteral("<absent>"));
}

void TestBridge::storeValue(const QString &key, const QString &value) {
    _store->values.insert(key, value);
}

void TestBridge::clearOpenedUrls() {
    _openedUrls.clear();
    emit openedUrlsChanged();
}

void TestBridge::setWebReply(int status, int delayMs) {
    CannedReply reply = CannedReply::json({}, status);
    reply.delay = std::chrono::milliseconds(delayMs);
    _webServer->setReply(reply);
}

void TestBridge::setPriceReply(int status, const QString &body, int delayMs) {
    CannedReply reply = CannedReply::json(body.toUtf8(), status);
    reply.delay = std::chrono::milliseconds(delayMs);
    _apiServer->setReply(reply);
}

void TestBridge::typeText(const QString &text) {
    QWindow *window = QGuiApplication::focusWindow();
    if (!window)
        return;
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

double TestBridge::luminance(const QColor &color) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

double TestBridge::contrastRatio(const QColor &foreground, const QColor &background) {
    const double alpha = foreground.alphaF();
    const QColor shown =
        QColor::fromRgbF(float(foreground.redF() * alpha + background.redF() * (1 - alpha)),
                         float(foreground.greenF() * alpha + background.greenF() * (1 - alpha)),
                         float(foreground.blueF() * alpha + background.blueF() * (1 - alpha)));
    const double a = luminance(shown);
    const double b = luminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

void TestBridge::setAccessibilityActive(bool active) {
    QAccessible::setActive(active);
}

QString TestBridge::newFolder() {
    _folders.push_back(std::make_unique<QTemporaryDir>());
    return _folders.back()->path();
}

QStringList TestBridge::fileNames(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QString TestBridge::fileText(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool TestBridge::writeFile(const QString &path, const QString &text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

bool TestBridge::addNewPiece(QObject *session, const QString &description, double grams,
                             double gram18, double wagePercent, double profitPercent,
                             double taxPercent) {
    auto *estimate = qobject_cast<EstimateSession *>(session);
    if (!estimate)
        return false;
    NewPieceInputs in;
    in.description = description;
    in.weight = grams;
    in.price = GoldPrice::market(gram18, QDateTime::currentDateTimeUtc().addSecs(-600));
    in.wage = {Wage::Kind::Percent, wagePercent};
    in.profitPercent = profitPercent;
    in.taxPercent = taxPercent;
    return estimate->addNewPiece(in) == Estimate::Edit::Done;
}

bool TestBridge::addOldGold(QObject *session, const QString &description, double grams,
                            double gram18, double purity, double deductionPercent) {
    auto *estimate = qobject_cast<EstimateSession *>(session);
    if (!estimate)
        return false;
    OldGoldInputs in;
    in.description = description;
    in.weight = grams;
    in.purity = purity;
    in.deductionPercent = deductionPercent;
    in.price = GoldPrice::market(gram18, QDateTime::currentDateTimeUtc().addSecs(-600));
    return estimate->addOldGold(in) == Estimate::Edit::Done;
}

void TestBridge::setMarketPrice(QObject *session, double gram18) {
    if (auto *estimate = qobject_cast<EstimateSession *>(session))
        estimate->setMarketPrice(
            GoldPrice::market(gram18, QDateTime::currentDateTimeUtc().addSecs(-600)));
}

bool TestBridge::saveWindow(QObject *window, const QString &path) {
    auto *quick = qobject_cast<QQuickWindow *>(window);
    return quick && quick->grabWindow().save(path);
}

QString TestBridge::newHistory(int count, int minutesApart) {
    const QString file = newFolder() + QStringLiteral("/history.sqlite");
    HistoryDatabase database(file);
    database.open();
    const qint64 apart = qint64(minutesApart) * 60;
    database.saveAll(HistoryFixture::generated(
        count, QDateTime::currentDateTimeUtc().addSecs(-60 - apart * (count - 1)), 7, apart));
    useHistory(file);
    return file;
}

void TestBridge::useHistory(const QString &path) {
    HistoryStore::setSharedPath(path);
}

int TestBridge::storedEstimates() const {
    return HistoryFixture::sqliteInteger(HistoryStore::shared()->path(),
                                         QStringLiteral("SELECT count(*) FROM estimates"));
}

int TestBridge::keptPrices() const {
    return HistoryFixture::sqliteInteger(HistoryStore::shared()->path(),
                                         QStringLiteral("SELECT count(*) FROM received_prices"));
}

QString TestBridge::newerTavlosHistory() {
    const QString file = newFolder() + QStringLiteral("/history.sqlite");
    HistoryFixture::sqliteExec(file, QStringLiteral("PRAGMA application_id = 1417037929;"
                                                    " PRAGMA user_version = 999;"
                                                    " CREATE TABLE later (x);"));
    useHistory(file);
    return file;
}
