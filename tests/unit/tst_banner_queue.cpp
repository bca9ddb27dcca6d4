#include "views/banner_queue.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using Kind = BannerQueue::Kind;

namespace {
constexpr auto displayTime = 100ms;
constexpr auto exitTime = 300ms;

// The texts of the banners present, oldest first.
QStringList rows(const BannerQueue &queue) {
    QStringList texts;
    for (int row = 0; row < queue.rowCount(); ++row)
        texts << queue.data(queue.index(row), BannerQueue::TextRole).toString();
    return texts;
}

int serialAt(const BannerQueue &queue, int row) {
    return queue.data(queue.index(row), BannerQueue::SerialRole).toInt();
}
} // namespace

class TestBannerQueue : public QObject {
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
        BannerQueue queue;
        queue.setOneAtATime(true);
        queue.setTimings(displayTime, exitTime);
        QStringList log; // what the view draws, one entry per change
        connect(&queue, &BannerQueue::showingChanged, this,
                [&] { log << (queue.showing() ? u"show "_qs + queue.text() : u"hide"_qs); });

        queue.show(texts.first(), Kind::Error);
        QCOMPARE(log, QStringList{u"show "_qs + texts.first()}); // at once
        if (askWhileFirstLeaves) {
            QSignalSpy leaving(&queue, &BannerQueue::showingChanged);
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
        BannerQueue queue;
        queue.setOneAtATime(true);
        queue.setTimings(displayTime, exitTime);
        queue.show(u"first"_qs, Kind::Info);
        queue.show(u"second"_qs, Kind::Error);
        QCOMPARE(queue.kind(), Kind::Info);

        QTRY_VERIFY(!queue.showing());
        // The leaving bar is still described, so its exit can be drawn.
        QCOMPARE(queue.text(), u"first"_qs);
        QCOMPARE(queue.kind(), Kind::Info);
        QCOMPARE(rows(queue), QStringList{u"first"_qs});

        QTRY_VERIFY(queue.showing());
        QCOMPARE(queue.text(), u"second"_qs);
        QCOMPARE(queue.kind(), Kind::Error);
        QCOMPARE(rows(queue), QStringList{u"second"_qs});
    }

    void barsLastFourSecondsByDefault() {
        BannerQueue queue;
        queue.setOneAtATime(true);
        QSignalSpy changes(&queue, &BannerQueue::showingChanged);
        queue.show(u"A"_qs, Kind::Success);
        QTest::qWait(3500);
        QVERIFY(queue.showing());
        QTRY_VERIFY_WITH_TIMEOUT(!queue.showing(), 1000);
        QCOMPARE(changes.count(), 2);
    }

    // All at once (the top banners): every banner shows at once, newest last, and each goes
    // on its own, after its own time or when closed; a closed one is not touched again.
    void bannersAllAtOnceLeaveEachOnItsOwn_data() {
        QTest::addColumn<bool>("closeNewest");
        QTest::newRow("both time out") << false;
        QTest::newRow("the newer closed first") << true;
    }

    void bannersAllAtOnceLeaveEachOnItsOwn() {
        QFETCH(bool, closeNewest);
        BannerQueue queue;
        queue.setTimings(400ms, 0ms);
        queue.show(u"older"_qs, Kind::Info);
        QTest::qWait(150);
        queue.show(u"newer"_qs, Kind::Error);
        QCOMPARE(rows(queue), (QStringList{u"older"_qs, u"newer"_qs}));
        QCOMPARE(queue.waiting(), 0);
        QCOMPARE(queue.data(queue.index(1), BannerQueue::KindRole).toInt(), int(Kind::Error));
        QVERIFY(serialAt(queue, 1) > serialAt(queue, 0));

        if (closeNewest) {
            queue.close(serialAt(queue, 1));
            QCOMPARE(rows(queue), QStringList{u"older"_qs});
            queue.close(12345); // no such banner
            QCOMPARE(rows(queue), QStringList{u"older"_qs});
        }
        // The older goes first, after its own time; the newer (if still there) after its own.
        QTRY_COMPARE(rows(queue), closeNewest ? QStringList{} : QStringList{u"newer"_qs});
        QTRY_COMPARE(queue.count(), 0);
        QTest::qWait(200); // past the closed banner's time: nothing comes back
        QCOMPARE(queue.count(), 0);
    }

    void clearDropsShownAndWaitingBanners() {
        BannerQueue queue;
        queue.setOneAtATime(true);
        queue.setTimings(displayTime, exitTime);
        queue.show(u"A"_qs, Kind::Info);
        queue.show(u"B"_qs, Kind::Info);
        queue.clear();
        QCOMPARE(queue.count(), 0);
        QCOMPARE(queue.waiting(), 0);
        QVERIFY(!queue.showing());
        QTest::qWait(int((displayTime + exitTime).count()) + 100);
        QCOMPARE(queue.count(), 0);
        QVERIFY(!queue.showing());
    }

    // A banner with actions keeps them as a row's, and stays while held (pointer on it,
    // keyboard in it), however long; let go, it has its time left, at least the grace.
    void aHeldBannerStaysUntilLetGo() {
        BannerQueue queue;
        queue.setTimings(200ms, 0ms);
        const QVariantList actions{BannerQueue::action(u"open"_qs, QUrl(u"file:///tmp"_qs))};
        queue.show(u"saved"_qs, Kind::Success, actions);
        QCOMPARE(queue.data(queue.index(0), BannerQueue::ActionsRole).toList(), actions);
        const int serial = serialAt(queue, 0);
        QTest::qWait(100);
        queue.hold(serial, true);
        QTest::qWait(400); // past its time
        QCOMPARE(rows(queue), QStringList{u"saved"_qs});
        QElapsedTimer since;
        since.start();
        queue.hold(serial, false);
        QTRY_COMPARE(queue.count(), 0);
        QVERIFY(since.elapsed() >= 190); // the grace, cut to its whole time of 200 ms
    }

    // Whoever shows a banner hears its reply actions and learns when it is gone, once,
    // however it went.
    void goneIsSaidOnceHoweverItGoes_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("oneAtATime");
        QTest::newRow("its time") << u"time"_qs << false;
        QTest::newRow("its time, one at a time") << u"time"_qs << true;
        QTest::newRow("closed") << u"close"_qs << false;
        QTest::newRow("answered") << u"answer"_qs << false;
        QTest::newRow("answered, one at a time") << u"answer"_qs << true;
        QTest::newRow("cleared") << u"clear"_qs << false;
        QTest::newRow("cleared while waiting") << u"clear waiting"_qs << true;
    }

    void goneIsSaidOnceHoweverItGoes() {
        QFETCH(QString, how);
        QFETCH(bool, oneAtATime);
        BannerQueue queue;
        queue.setOneAtATime(oneAtATime);
        queue.setTimings(displayTime, 50ms);
        QSignalSpy gone(&queue, &BannerQueue::gone);
        QSignalSpy replied(&queue, &BannerQueue::replied);
        QStringList order;
        connect(&queue, &BannerQueue::replied, this, [&] { order << u"replied"_qs; });
        connect(&queue, &BannerQueue::gone, this, [&] { order << u"gone"_qs; });
        const QVariantList actions{BannerQueue::reply(u"بازگردانی"_qs, u"undo"_qs)};
        if (how == u"clear waiting"_qs)
            queue.show(u"before"_qs, Kind::Info);
        const int serial = queue.show(u"deleted"_qs, Kind::Info, actions);
        QVERIFY(serial > 0);
        if (how == u"close"_qs)
            queue.close(serial);
        else if (how == u"answer"_qs)
            queue.answer(serial, u"undo"_qs);
        else if (how.startsWith(u"clear"_qs))
            queue.clear();
        QTRY_VERIFY(gone.contains(QVariantList{serial}));
        QTRY_COMPARE(queue.count(), 0);
        QTest::qWait(int((displayTime + 50ms).count()) + 50);
        QCOMPARE(std::count(gone.cbegin(), gone.cend(), QVariantList{serial}), 1);
        QCOMPARE(replied.size(), how == u"answer"_qs ? 1 : 0);
        if (!replied.isEmpty()) {
            QCOMPARE(replied.first(), (QVariantList{serial, u"undo"_qs}));
            // The reply comes first: an undo is heard before the deletion would become final.
            QCOMPARE(order.first(), u"replied"_qs);
        }
        // A banner gone takes no more answers.
        queue.answer(serial, u"undo"_qs);
        QCOMPARE(replied.size(), how == u"answer"_qs ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestBannerQueue)
#include "tst_banner_queue.moc"
