#include "log_capture.h"
#include "memory_settings_store.h"
#include "platform/window_placement.h"

#include <QTest>
#include <QWindow>

using Geometry = WindowPlacement::Geometry;

namespace {
const QRect primary(0, 0, 1920, 1040);      // a full HD screen less its task bar
const QRect secondary(1920, 0, 1280, 1024); // a second monitor to its right
} // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void savedTextRoundTripsAndJunkIsRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("normal") << "100 80 1120 760 normal" << true;
        QTest::newRow("maximized, negative place") << "-1800 -20 900 700 maximized" << true;
        QTest::newRow("too few fields") << "100 80 1120 760" << false;
        QTest::newRow("not a number") << "100 x 1120 760 normal" << false;
        QTest::newRow("empty size") << "100 80 0 760 normal" << false;
        QTest::newRow("unknown state") << "100 80 1120 760 fullscreen" << false;
        QTest::newRow("empty") << "" << false;
    }

    void savedTextRoundTripsAndJunkIsRefused() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const auto geometry = WindowPlacement::decode(text);
        QCOMPARE(geometry.has_value(), valid);
        if (valid)
            QCOMPARE(WindowPlacement::encode(*geometry), text);
    }

    void savedPlaceIsFittedToTodaysScreens_data() {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("on the primary, kept")
            << QRect(100, 80, 1120, 760) << QRect(100, 80, 1120, 760);
        QTest::newRow("on the second monitor, kept")
            << QRect(2000, 50, 1000, 700) << QRect(2000, 50, 1000, 700);
        QTest::newRow("monitor gone, centred on the primary")
            << QRect(-1800, 100, 1000, 700) << QRect(460, 170, 1000, 700);
        QTest::newRow("overhanging the bottom, pushed up")
            << QRect(100, 600, 1120, 760) << QRect(100, 280, 1120, 760);
        QTest::newRow("larger than the screen, shrunk")
            << QRect(0, 0, 2600, 1400) << QRect(0, 0, 1920, 1040);
        QTest::newRow("below the minimum, grown")
            << QRect(10, 10, 100, 100) << QRect(10, 10, 360, 560);
    }

    void savedPlaceIsFittedToTodaysScreens() {
        QFETCH(QRect, saved);
        QFETCH(QRect, expected);
        QCOMPARE(WindowPlacement::fitted(saved, {primary, secondary}), expected);
    }

    void firstRunOpensAtTheDefaultSizeCentred() {
        WindowPlacement placement(std::make_shared<MemorySettingsStore>());
        const Geometry geometry = placement.initial({primary, secondary});
        QCOMPARE(geometry.normal.size(), WindowPlacement::defaultSize);
        QCOMPARE(geometry.normal.center(), primary.center());
        QVERIFY(!geometry.maximized);

        // A small screen gets the whole of it, not a window running off its edges.
        const QRect small(0, 0, 1024, 600);
        QCOMPARE(placement.initial({small}).normal, small);
    }

    void unreadableStoreOpensAtTheDefault() {
        auto store = std::make_shared<MemorySettingsStore>();
        store->values.insert(QStringLiteral("window_geometry"),
                             QStringLiteral("100 80 900 700 normal"));
        store->failReads = true;
        LogCapture log;
        WindowPlacement placement(store);
        QCOMPARE(placement.initial({primary}).normal.size(), WindowPlacement::defaultSize);
        QVERIFY(log.lines.join(u'\n').contains(QStringLiteral("window place not read")));
    }

    // The window's normal place is what is kept, so a maximised window comes back maximised
    // and, restored, at the size it had before.
    void followedWindowIsSavedWithItsNormalPlace() {
        auto store = std::make_shared<MemorySettingsStore>();
        QWindow window;
        window.setGeometry(120, 90, 1000, 700);
        {
            WindowPlacement placement(store);
            placement.follow(&window);
            window.resize(1100, 720);
            window.setWindowStates(Qt::WindowMaximized);
            window.setGeometry(0, 0, 1920, 1040); // what the platform does when maximising
            QCOMPARE(placement.save(), QString());
        }
        const auto saved =
            WindowPlacement::decode(store->values.value(QStringLiteral("window_geometry")));
        QVERIFY(saved);
        QCOMPARE(saved->normal, QRect(120, 90, 1100, 720));
        QVERIFY(saved->maximized);

        // The next run opens there, maximised.
        WindowPlacement next(store);
        const QVariantMap properties = next.initialProperties();
        QCOMPARE(properties.value(QStringLiteral("visibility")).toInt(), int(QWindow::Maximized));
    }

    void failedSaveIsReported() {
        auto store = std::make_shared<MemorySettingsStore>();
        store->failWrites = true;
        QWindow window;
        window.setGeometry(120, 90, 1000, 700);
        WindowPlacement placement(store);
        placement.follow(&window);
        QVERIFY(!placement.save().isEmpty());
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
