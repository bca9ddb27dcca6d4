#include "views/message_bar_queue.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using Kind = MessageBarQueue::Kind;

namespace {
constexpr auto displayTime = 100ms;
constexpr auto exitTime = 300ms;
} // namespace

class TestMessageBarQueue : public QObject {
    Q_OBJECT

private slots:
    void barsShowOneAtATimeInOrder_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("askWhileFirstLeaves"); // else right after the first
        QTest::newRow("one bar") << QStringList{u"A"_qs} << false;
        QTest::newRow("three at once") << QStringList{u"A"_qs, u"B"_qs, u"C"_qs} << false;
        QTest::newRow("same text twice") << QStringList{u"A"_qs, u"A"_qs} << false;
        QTest::newRow("asked while the first leaves") << QStringList{u"A"_qs, u"B"_qs} << true;
    }

    void barsShowOneAtATimeInOrder() {
        QFETCH(QStringList, texts);
        QFETCH(bool, askWhileFirstLeaves);
        MessageBarQueue queue;
        queue.setTimings(displayTime, exitTime);
        QStringList log; // what the view draws, one entry per change
        connect(&queue, &MessageBarQueue::showingChanged, this,
                [&] { log << (queue.showing() ? u"show "_qs + queue.text() : u"hide"_qs); });

        queue.show(texts.first(), Kind::Error);
        QCOMPARE(log, QStringList{u"show "_qs + texts.first()}); // at once
        if (askWhileFirstLeaves) {
            QSignalSpy leaving(&queue, &MessageBarQueue::showingChanged);
            QVERIFY(leaving.wait());
            QVERIFY(!queue.showing());
        }
        const bool firstShowing = queue.showing();
        for (const QString &text : texts.mid(1))
            queue.show(text, Kind::Success);
        // The later ones wait; the first (or its exit) is undisturbed.
        QCOMPARE(queue.waiting(), texts.size() - 1);
        QCOMPARE(queue.showing(), firstShowing);
        QCOMPARE(queue.text(), texts.first());

        QStringList expected;
        for (const QString &text : texts)
            expected << u"show "_qs + text << u"hide"_qs;
        QTRY_COMPARE(log, expected);
        QCOMPARE(queue.waiting(), 0);
    }

    void eachBarKeepsItsKindAndStaysWhileLeaving() {
        MessageBarQueue queue;
        queue.setTimings(displayTime, exitTime);
        queue.show(u"first"_qs, Kind::Floating);
        queue.show(u"second"_qs, Kind::Error);
        QCOMPARE(queue.kind(), Kind::Floating);

        QTRY_VERIFY(!queue.showing());
        // The leaving bar is still described, so its exit can be drawn.
        QCOMPARE(queue.text(), u"first"_qs);
        QCOMPARE(queue.kind(), Kind::Floating);

        QTRY_VERIFY(queue.showing());
        QCOMPARE(queue.text(), u"second"_qs);
        QCOMPARE(queue.kind(), Kind::Error);
    }

    void barsLastFourSecondsByDefault() {
        MessageBarQueue queue;
        QSignalSpy changes(&queue, &MessageBarQueue::showingChanged);
        queue.show(u"A"_qs, Kind::Success);
        QTest::qWait(3500);
        QVERIFY(queue.showing());
        QTRY_VERIFY_WITH_TIMEOUT(!queue.showing(), 1000);
        QCOMPARE(changes.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestMessageBarQueue)
#include "tst_message_bar_queue.moc"
