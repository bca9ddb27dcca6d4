#include "log_capture.h"
#include "memory_settings_store.h"
#include "utils/theme_manager.h"

#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqml.h>

using Mode = ThemeProvider::Mode;

void qml_register_types_Tavlo_Core();

class TestThemeProvider : public QObject {
    Q_OBJECT

private slots:
    void newStoreFollowsTheSystem() {
        ThemeProvider provider(std::make_shared<MemorySettingsStore>());
        QCOMPARE(provider.mode(), Mode::System);
        QCOMPARE(provider.isDark(), ThemeProvider::platformPrefersDark());
    }

    void savedTextDecidesTheModeAtStart_data() {
        QTest::addColumn<std::optional<QString>>("saved");
        QTest::addColumn<Mode>("expected");
        QTest::newRow("dark") << std::optional<QString>(u"dark"_qs) << Mode::Dark;
        QTest::newRow("light") << std::optional<QString>(u"light"_qs) << Mode::Light;
        QTest::newRow("absent key") << std::optional<QString>() << Mode::System;
        QTest::newRow("empty text") << std::optional<QString>(u""_qs) << Mode::System;
        QTest::newRow("the word system") << std::optional<QString>(u"system"_qs) << Mode::System;
        QTest::newRow("capitalised Dark") << std::optional<QString>(u"Dark"_qs) << Mode::System;
        QTest::newRow("padded light") << std::optional<QString>(u" light"_qs) << Mode::System;
    }

    void savedTextDecidesTheModeAtStart() {
        QFETCH(std::optional<QString>, saved);
        QFETCH(Mode, expected);
        auto store = std::make_shared<MemorySettingsStore>();
        if (saved)
            store->values.insert(u"user_theme_mode"_qs, *saved);
        ThemeProvider provider(store);
        QSignalSpy notified(&provider, &ThemeProvider::modeChanged);
        LogCapture log;

        provider.init();

        QCOMPARE(provider.mode(), expected);
        QCOMPARE(notified.count(), 1);      // notified whether or not the mode changed
        QVERIFY(store->writeLog.isEmpty()); // reading never rewrites the stored text
        QVERIFY(log.lines.isEmpty());
    }

    void unreadableStoreKeepsSystemModeLogsAndDoesNotNotify() {
        auto store = std::make_shared<MemorySettingsStore>();
        store->values.insert(u"user_theme_mode"_qs, u"dark"_qs);
        store->failReads = true;
        ThemeProvider provider(store);
        QSignalSpy notified(&provider, &ThemeProvider::modeChanged);
        LogCapture log;

        provider.init();

        QCOMPARE(provider.mode(), Mode::System);
        QCOMPARE(notified.count(), 0);
        QCOMPARE(log.lines, QStringList{u"Error loading theme: store unavailable"_qs});
    }

    void setThemeNotifiesBeforeItStores() {
        auto store = std::make_shared<MemorySettingsStore>();
        ThemeProvider provider(store);
        QStringList events;
        connect(&provider, &ThemeProvider::modeChanged, this, [&] {
            events << u"notified:"_qs + store->values.value(u"user_theme_mode"_qs, u"<absent>"_qs);
        });
        store->beforeWrite = [&](const QString &) { events << u"write"_qs; };

        provider.setTheme(Mode::Dark);

        QCOMPARE(events, (QStringList{u"notified:<absent>"_qs, u"write"_qs}));
        QCOMPARE(store->values.value(u"user_theme_mode"_qs), u"dark"_qs);
        QVERIFY(provider.isDark());
    }

    void quickSuccessionEndsWithTheLaterChoice() {
        auto store = std::make_shared<MemorySettingsStore>();
        ThemeProvider provider(store);
        QSignalSpy notified(&provider, &ThemeProvider::modeChanged);

        provider.setTheme(Mode::Dark);
        provider.setTheme(Mode::Light);

        QCOMPARE(notified.count(), 2);
        QCOMPARE(store->writeLog,
                 (QStringList{u"user_theme_mode=dark"_qs, u"user_theme_mode=light"_qs}));
        QCOMPARE(provider.mode(), Mode::Light);
    }

    void qmlSeesTheStoreThatStartUpMade() {
        qml_register_types_Tavlo_Core();
        auto store = std::make_shared<MemorySettingsStore>();
        store->values.insert(u"user_theme_mode"_qs, u"dark"_qs);
        ThemeProvider provider(store);
        provider.init();
        ThemeProvider::setInstance(&provider);
        {
            QQmlEngine engine;
            const int typeId = qmlTypeId("Tavlo.Core", 1, 0, "ThemeProvider");
            auto *seen = engine.singletonInstance<ThemeProvider *>(typeId);
            QCOMPARE(seen, &provider);
            QVERIFY(seen->isDark());
        }
        ThemeProvider::setInstance(nullptr);
    }

    void unwritableStoreStillSwitchesAndKeepsTheOldValue() {
        auto store = std::make_shared<MemorySettingsStore>();
        store->values.insert(u"user_theme_mode"_qs, u"light"_qs);
        ThemeProvider provider(store);
        provider.init();
        store->failWrites = true;
        QSignalSpy darkChanged(&provider, &ThemeProvider::isDarkChanged);
        LogCapture log;

        provider.setTheme(Mode::Dark);

        QVERIFY(provider.isDark());
        QCOMPARE(darkChanged.count(), 1);
        QCOMPARE(store->values.value(u"user_theme_mode"_qs), u"light"_qs);
        QCOMPARE(log.lines, QStringList{u"Error saving theme: store is read-only"_qs});

        // The next start shows what was saved before.
        ThemeProvider nextRun(store);
        nextRun.init();
        QCOMPARE(nextRun.mode(), Mode::Light);
    }
};

QTEST_GUILESS_MAIN(TestThemeProvider)
#include "tst_theme_provider.moc"
