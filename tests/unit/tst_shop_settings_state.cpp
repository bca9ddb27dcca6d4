// The shop's settings: what is kept and read back, what is refused, and the logo copied into
// the app's data (never used from where it lay).
#include "estimate/shop_profile.h"
#include "memory_settings_store.h"
#include "screens/shop/shop_settings_state.h"
#include "views/folder_listing.h"
#include "views/open_file_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

void put(const QString &path, const QByteArray &content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QString pngAt(const QString &path) {
    QImage image(8, 4, QImage::Format_ARGB32);
    image.fill(Qt::darkYellow);
    image.save(path, "PNG");
    return path;
}

const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                       "<rect width=\"10\" height=\"10\" fill=\"gold\"/></svg>";

} // namespace

class TestShopSettingsState : public QObject {
    Q_OBJECT

private slots:
    void profileReadsDefaultsForMissingOrDamagedValues_data();
    void profileReadsDefaultsForMissingOrDamagedValues();
    void profileRoundTrip();
    void savesEveryFieldAndReadsThemBack();
    void refusesOutOfRangeNumbers_data();
    void refusesOutOfRangeNumbers();
    void failingStoreSaysSoAndKeepsTheEdits();
    void importsOnlyReadablePngOrSvg();
    void chosenLogoIsACopyInTheDataFolder();
    void copiesNeverKeptAreRemoved();
    void openDialogPicksAFileAndRemembersItsFolder();
};

void TestShopSettingsState::profileReadsDefaultsForMissingOrDamagedValues_data() {
    QTest::addColumn<QString>("deduction");
    QTest::addColumn<QString>("purity");
    QTest::addColumn<double>("expectedDeduction");
    QTest::addColumn<double>("expectedPurity");
    QTest::newRow("kept") << "2.5"
                          << "750" << 2.5 << 750.0;
    QTest::newRow("not numbers") << "abc"
                                 << "" << 0.0 << 740.0;
    QTest::newRow("deduction over 100") << "101"
                                        << "740" << 0.0 << 740.0;
    QTest::newRow("negative deduction") << "-1"
                                        << "740" << 0.0 << 740.0;
    QTest::newRow("purity zero") << "0"
                                 << "0" << 0.0 << 740.0;
    QTest::newRow("purity over 1000") << "0"
                                      << "1000.5" << 0.0 << 740.0;
    QTest::newRow("not a number") << "nan"
                                  << "inf" << 0.0 << 740.0;
}

void TestShopSettingsState::profileReadsDefaultsForMissingOrDamagedValues() {
    QFETCH(QString, deduction);
    QFETCH(QString, purity);
    MemorySettingsStore store;
    store.values.insert(QLatin1String(ShopProfile::deductionKey), deduction);
    store.values.insert(QLatin1String(ShopProfile::purityKey), purity);
    const ShopProfile profile = ShopProfile::load(store);
    QFETCH(double, expectedDeduction);
    QFETCH(double, expectedPurity);
    QCOMPARE(profile.oldGoldDeduction, expectedDeduction);
    QCOMPARE(profile.oldGoldPurity, expectedPurity);

    MemorySettingsStore empty;
    QCOMPARE(ShopProfile::load(empty), ShopProfile{});
}

void TestShopSettingsState::profileRoundTrip() {
    MemorySettingsStore store;
    ShopProfile profile;
    profile.details = {QStringLiteral("طلافروشی مهر"), QStringLiteral("تهران، بازار بزرگ"),
                       QStringLiteral("۰۲۱-۵۵۶۶۷۷۸۸"), QStringLiteral("/data/logo.png")};
    profile.oldGoldDeduction = 1.75;
    profile.oldGoldPurity = 705.5;
    QCOMPARE(profile.save(store), QString());
    QCOMPARE(ShopProfile::load(store), profile);

    store.failWrites = true;
    QVERIFY(!profile.save(store).isEmpty());
}

void TestShopSettingsState::savesEveryFieldAndReadsThemBack() {
    auto store = std::make_shared<MemorySettingsStore>();
    ShopSettingsState state;
    state.setSettingsStore(store);
    QCOMPARE(state.purity(), QStringLiteral("۷۴۰"));
    QCOMPARE(state.purityChoice(), 740);
    QVERIFY(!state.changed());
    QVERIFY(!state.canSave());

    QSignalSpy banners(&state, &ShopSettingsState::bannerRequested);
    state.setName(QStringLiteral("طلای مهر"));
    state.setAddress(QStringLiteral("اصفهان"));
    state.setPhone(QStringLiteral("۰۳۱۱۲۳۴"));
    state.setDeduction(QStringLiteral("۲.۵"));
    state.choosePurity(750);
    QCOMPARE(state.purityChoice(), 750);
    QVERIFY(state.canSave());
    state.save();
    QCOMPARE(banners.size(), 1);
    QCOMPARE(banners.at(0).at(1).value<BannerQueue::Kind>(), BannerQueue::Kind::Success);
    QVERIFY(!state.changed());

    const ShopProfile kept = ShopProfile::load(*store);
    QCOMPARE(kept.details.name, QStringLiteral("طلای مهر"));
    QCOMPARE(kept.details.address, QStringLiteral("اصفهان"));
    QCOMPARE(kept.details.phone, QStringLiteral("۰۳۱۱۲۳۴"));
    QCOMPARE(kept.oldGoldDeduction, 2.5);
    QCOMPARE(kept.oldGoldPurity, 750.0);

    // A typed purity is neither chip; back to what is kept undoes it.
    state.setPurity(QStringLiteral("۷۰۵"));
    QCOMPARE(state.purityChoice(), 0);
    QVERIFY(state.changed());
    state.revert();
    QCOMPARE(state.purity(), QStringLiteral("۷۵۰"));
    QVERIFY(!state.changed());
}

void TestShopSettingsState::refusesOutOfRangeNumbers_data() {
    QTest::addColumn<QString>("deduction");
    QTest::addColumn<QString>("purity");
    QTest::addColumn<bool>("deductionRefused");
    QTest::addColumn<bool>("purityRefused");
    QTest::newRow("empty deduction is none") << ""
                                             << "740" << false << false;
    QTest::newRow("deduction 100") << "100"
                                   << "740" << false << false;
    QTest::newRow("deduction over 100") << "100.5"
                                        << "740" << true << false;
    QTest::newRow("purity 0") << "0"
                              << "0" << false << true;
    QTest::newRow("purity empty") << "0"
                                  << "" << false << true;
    QTest::newRow("purity 1000") << "0"
                                 << "1000" << false << false;
    QTest::newRow("purity text") << "0"
                                 << "abc" << false << true;
}

void TestShopSettingsState::refusesOutOfRangeNumbers() {
    QFETCH(QString, deduction);
    QFETCH(QString, purity);
    QFETCH(bool, deductionRefused);
    QFETCH(bool, purityRefused);
    auto store = std::make_shared<MemorySettingsStore>();
    ShopSettingsState state;
    state.setSettingsStore(store);
    state.setName(QStringLiteral("x"));
    state.setDeduction(deduction);
    state.setPurity(purity);
    QCOMPARE(!state.deductionProblem().isEmpty(), deductionRefused);
    QCOMPARE(!state.purityProblem().isEmpty(), purityRefused);
    QCOMPARE(state.canSave(), !deductionRefused && !purityRefused);
    state.save();
    QCOMPARE(store->values.isEmpty(), deductionRefused || purityRefused);
}

void TestShopSettingsState::failingStoreSaysSoAndKeepsTheEdits() {
    auto store = std::make_shared<MemorySettingsStore>();
    ShopSettingsState state;
    state.setSettingsStore(store);
    store->failWrites = true;
    QSignalSpy banners(&state, &ShopSettingsState::bannerRequested);
    state.setName(QStringLiteral("طلای مهر"));
    state.save();
    QCOMPARE(banners.size(), 1);
    QCOMPARE(banners.at(0).at(1).value<BannerQueue::Kind>(), BannerQueue::Kind::Error);
    QCOMPARE(state.name(), QStringLiteral("طلای مهر"));
    QVERIFY(state.canSave());
}

void TestShopSettingsState::importsOnlyReadablePngOrSvg() {
    QTemporaryDir source;
    QTemporaryDir data;
    const QString png = pngAt(source.filePath(QStringLiteral("logo.png")));
    put(source.filePath(QStringLiteral("logo.svg")), svg);
    put(source.filePath(QStringLiteral("fake.png")), "not an image");
    QImage jpeg(4, 4, QImage::Format_RGB32);
    jpeg.fill(Qt::red);
    jpeg.save(source.filePath(QStringLiteral("photo.png")), "JPEG"); // a JPEG named .png
    put(source.filePath(QStringLiteral("huge.png")),
        QByteArray(ShopSettingsState::largestLogo + 1, 'x'));

    QString error;
    const QString copy = ShopSettingsState::importLogo(png, data.path(), &error);
    QVERIFY2(!copy.isEmpty(), qPrintable(error));
    QVERIFY(copy.startsWith(data.path()));
    QVERIFY(copy.endsWith(QStringLiteral(".png")));
    QCOMPARE(QImage(copy).size(), QSize(8, 4));

    const QString svgCopy = ShopSettingsState::importLogo(
        source.filePath(QStringLiteral("logo.svg")), data.path(), &error);
    QVERIFY2(!svgCopy.isEmpty(), qPrintable(error));
    QVERIFY(svgCopy.endsWith(QStringLiteral(".svg")));

    for (const char *name : {"fake.png", "photo.png", "huge.png", "missing.png"}) {
        error.clear();
        QVERIFY2(
            ShopSettingsState::importLogo(source.filePath(QLatin1String(name)), data.path(), &error)
                .isEmpty(),
            name);
        QVERIFY2(!error.isEmpty(), name);
    }
    QCOMPARE(QDir(data.path()).entryList(QDir::Files).size(), 2);
}

void TestShopSettingsState::chosenLogoIsACopyInTheDataFolder() {
    QTemporaryDir source;
    QTemporaryDir data;
    auto store = std::make_shared<MemorySettingsStore>();
    ShopSettingsState state;
    state.setSettingsStore(store);
    state.setDataFolder(data.path());

    const QString original = pngAt(source.filePath(QStringLiteral("logo.png")));
    state.useLogo(original);
    QVERIFY(state.hasLogo());
    QVERIFY(state.logoUrl().toLocalFile().startsWith(data.path()));
    state.save();
    const QString kept = ShopProfile::load(*store).details.logoPath;
    QVERIFY(kept.startsWith(data.path()));
    // The estimate keeps its logo when the original is moved or deleted.
    QVERIFY(QFile::remove(original));
    ShopSettingsState again;
    again.setSettingsStore(store);
    QVERIFY(again.hasLogo());

    // Removed and saved: none.
    again.removeLogo();
    again.save();
    QCOMPARE(ShopProfile::load(*store).details.logoPath, QString());

    // A kept logo whose file has gone reads as none, not as a broken picture.
    store->values.insert(QLatin1String(ShopProfile::logoKey),
                         source.filePath(QStringLiteral("gone.png")));
    ShopSettingsState lost;
    lost.setSettingsStore(store);
    QVERIFY(!lost.hasLogo());
}

// Each pick is copied at once; the copies no saved profile names go with a revert, a save of
// another pick, or the screen, and the kept one stays.
void TestShopSettingsState::copiesNeverKeptAreRemoved() {
    QTemporaryDir source;
    QTemporaryDir data;
    const QString original = pngAt(source.filePath(QStringLiteral("logo.png")));
    auto store = std::make_shared<MemorySettingsStore>();
    const auto copies = [&data] { return QDir(data.path()).entryList(QDir::Files); };
    {
        ShopSettingsState state;
        state.setSettingsStore(store);
        state.setDataFolder(data.path());
        state.useLogo(original);
        state.useLogo(original);
        QCOMPARE(copies().size(), 2);
        state.revert();
        QVERIFY(copies().isEmpty());
        QVERIFY(!state.hasLogo());

        state.useLogo(original);
        state.useLogo(original);
        const QString chosen = state.logoUrl().toLocalFile();
        state.save();
        QCOMPARE(copies(), QStringList{QFileInfo(chosen).fileName()});
        QCOMPARE(ShopProfile::load(*store).details.logoPath, chosen);

        state.useLogo(original); // left unsaved
        QCOMPARE(copies().size(), 2);
    }
    QCOMPARE(copies().size(), 1);
    QVERIFY(QFileInfo::exists(ShopProfile::load(*store).details.logoPath));
}

void TestShopSettingsState::openDialogPicksAFileAndRemembersItsFolder() {
    QTemporaryDir root;
    QDir(root.path()).mkdir(QStringLiteral("logos"));
    const QString folder = root.filePath(QStringLiteral("logos"));
    pngAt(QDir(folder).filePath(QStringLiteral("a.png")));
    put(QDir(folder).filePath(QStringLiteral("notes.txt")), "x");

    auto store = std::make_shared<MemorySettingsStore>();
    store->values.insert(QStringLiteral("logo_folder"), root.path());
    OpenFileState open({QStringLiteral("نشان"),
                        {QStringLiteral("png"), QStringLiteral("svg")},
                        QStringLiteral("logo_folder")},
                       store);
    QCOMPARE(open.folder(), QDir(root.path()).absolutePath());
    QSignalSpy chosen(&open, &OpenFileState::chosen);
    QTRY_COMPARE(open.listing()->status(), FolderListing::Status::Ready);
    QCOMPARE(open.listing()->count(), 1); // the folder
    open.openEntry(0);
    QTRY_COMPARE(open.listing()->status(), FolderListing::Status::Ready);
    QCOMPARE(open.folder(), folder);
    QCOMPARE(open.listing()->count(), 1); // a.png; the text file is not listed
    open.openEntry(0);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), QDir(folder).filePath(QStringLiteral("a.png")));
    QVERIFY(open.finished());
    QCOMPARE(store->values.value(QStringLiteral("logo_folder")), folder);
}

QTEST_GUILESS_MAIN(TestShopSettingsState)
#include "tst_shop_settings_state.moc"
