// The estimate kept for the whole run: a kept estimate is never changed, an edit makes a new one.
#include "estimate/estimate_session.h"
#include "estimate_fixtures.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace {
using Edit = std::function<void(EstimateSession &)>;

// The session's estimate as the history kept it: numbered, dated, with the shop.
Estimate keptFrom(const EstimateSession &session, qint64 number) {
    Estimate kept = session.estimate();
    kept.setNumber(number);
    kept.setCreatedAt(utc(11, 2));
    kept.setShop({QStringLiteral("طلای نمونه"), {}, {}, {}});
    return kept;
}
} // namespace

class TestEstimateSession : public QObject {
    Q_OBJECT
private slots:
    void editMakesANewEstimate_data();
    void editMakesANewEstimate();
    void keptOnlyAsSent();
    void insertPutsALineBack();
    void clearKeepsTheUnits();
};

void TestEstimateSession::editMakesANewEstimate_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("changes");

    QTest::newRow("a line added") << Edit([](EstimateSession &s) {
        s.addOldGold(oldGoldOf(2, 10'000'000));
    }) << true;
    QTest::newRow("a line replaced") << Edit([](EstimateSession &s) {
        s.replaceWithNewPiece(0, workedPiece(QStringLiteral("النگو")));
    }) << true;
    QTest::newRow("a line removed") << Edit([](EstimateSession &s) { s.removeLine(1); }) << true;
    QTest::newRow("lines swapped") << Edit([](EstimateSession &s) { s.moveLine(0, 1); }) << true;
    QTest::newRow("the customer") << Edit([](EstimateSession &s) {
        s.setCustomer({QStringLiteral("مریم"), {}});
    }) << true;
    QTest::newRow("the currency") << Edit([](EstimateSession &s) {
        s.setCurrency(Currency::Toman);
    }) << true;
    QTest::newRow("mesghal") << Edit([](EstimateSession &s) { s.setShowsMesghal(true); }) << true;
    // Edits that change nothing leave the number alone.
    QTest::newRow("a refused line")
        << Edit([](EstimateSession &s) { s.addOldGold(oldGoldOf(0, 10'000'000)); }) << false;
    QTest::newRow("no such line") << Edit([](EstimateSession &s) { s.removeLine(5); }) << false;
    QTest::newRow("a line onto itself")
        << Edit([](EstimateSession &s) { s.moveLine(1, 1); }) << false;
    QTest::newRow("the same currency")
        << Edit([](EstimateSession &s) { s.setCurrency(Currency::Rial); }) << false;
}

void TestEstimateSession::editMakesANewEstimate() {
    QFETCH(Edit, edit);
    QFETCH(bool, changes);
    EstimateSession session;
    session.addNewPiece(workedPiece(QStringLiteral("انگشتر")));
    session.addOldGold(oldGoldOf(10, 10'000'000));
    QVERIFY(session.setKept(keptFrom(session, 12)));
    QCOMPARE(session.estimate().number(), std::optional<qint64>(12));
    QCOMPARE(session.changedFrom(), std::nullopt);

    QSignalSpy changed(&session, &EstimateSession::changed);
    edit(session);
    QCOMPARE(changed.size(), changes ? 1 : 0);
    QCOMPARE(session.isKept(), !changes);
    QCOMPARE(session.changedFrom(), changes ? std::optional<qint64>(12) : std::nullopt);
    if (changes)
        QVERIFY(!session.estimate().createdAt().isValid());
}

// The history's answer numbers the estimate only if it is still the one sent.
void TestEstimateSession::keptOnlyAsSent() {
    EstimateSession session;
    session.addNewPiece(workedPiece());
    const Estimate kept = keptFrom(session, 3);
    session.setCustomer({QStringLiteral("رضا"), {}}); // typed while the save was on its way
    QVERIFY(!session.setKept(kept));
    QVERIFY(!session.isKept());

    const Estimate again = keptFrom(session, 4);
    Estimate unnumbered = again;
    unnumbered.setNumber(std::nullopt);
    QVERIFY(!session.setKept(unnumbered));
    QVERIFY(session.setKept(again));
    QCOMPARE(session.estimate(), again);
    // A kept estimate is not kept a second time under another number.
    QVERIFY(!session.setKept(keptFrom(session, 5)));
    QCOMPARE(session.estimate().number(), std::optional<qint64>(4));
}

// A removed line comes back as it was, priced the same.
void TestEstimateSession::insertPutsALineBack() {
    EstimateSession session;
    session.addNewPiece(workedPiece(QStringLiteral("انگشتر")));
    session.addOldGold(oldGoldOf(3.217, 10'000'000, 585, 1.5));
    session.addNewPiece(newPieceOf(2.345, 9'876'543.21, 17.5, 7, 9));
    const Estimate before = session.estimate();
    const EstimateLine middle = before.lines()[1];
    QVERIFY(session.removeLine(1));
    QCOMPARE(session.insertLine(1, middle), Estimate::Edit::Done);
    QCOMPARE(session.estimate(), before);
    QCOMPARE(session.insertLine(9, middle), Estimate::Edit::NoSuchLine);
}

void TestEstimateSession::clearKeepsTheUnits() {
    EstimateSession session;
    session.setCurrency(Currency::Toman);
    session.setShowsMesghal(true);
    session.addNewPiece(workedPiece());
    session.setCustomer({QStringLiteral("مریم"), QStringLiteral("0912")});
    session.clear();
    QVERIFY(session.isEmpty());
    QCOMPARE(session.estimate().customer(), Customer{});
    QCOMPARE(session.estimate().currency(), Currency::Toman);
    QVERIFY(session.estimate().showsMesghal());
}

QTEST_GUILESS_MAIN(TestEstimateSession)
#include "tst_estimate_session.moc"
