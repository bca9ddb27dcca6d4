// The estimate screen as its state shows it: lines, totals and what is due in the page's own
// words, the currency and mesghal, and the actions on lines (edit, remove and undo, reorder,
// old gold entered here, a new estimate).
#include "estimate/estimate_session.h"
#include "estimate/shop_profile.h"
#include "estimate_fixtures.h"
#include "memory_settings_store.h"
#include "screens/estimate/estimate_screen_state.h"

#include <QSignalSpy>
#include <QTest>

namespace {
const QTimeZone tehran("Asia/Tehran");

// A screen on a session, a store and a clock that the test holds.
struct Screen {
    EstimateSession session;
    std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>();
    std::unique_ptr<EstimateScreenState> state;

    explicit Screen(std::shared_ptr<MemorySettingsStore> given = {}) {
        if (given)
            store = std::move(given);
        start();
    }
    void start() {
        state = std::make_unique<EstimateScreenState>();
        state->setSettingsStore(store);
        state->setClock(PriceTimeText([] { return utc(11, 2); }, tehran));
        state->setSession(&session);
        state->start();
    }
    EstimateLinesModel &lines() const { return *state->lines(); }
    QVariant line(int row, EstimateLinesModel::Role role) const {
        return lines().data(lines().index(row), role);
    }
    // A line's rows as "label: value".
    QStringList rows(int row) const {
        QStringList texts;
        for (const QVariant &r : line(row, EstimateLinesModel::RowsRole).toList())
            texts.append(r.toMap().value(u"label"_qs).toString() + u": "_qs +
                         r.toMap().value(u"value"_qs).toString());
        return texts;
    }
    QStringList totals() const {
        QStringList texts;
        for (const QVariant &r : state->totals())
            texts.append(r.toMap().value(u"label"_qs).toString() + u": "_qs +
                         r.toMap().value(u"value"_qs).toString());
        return texts;
    }
    QStringList headings() const {
        QStringList texts;
        for (int i = 0; i < lines().rowCount(); ++i)
            texts.append(line(i, EstimateLinesModel::HeadingRole).toString());
        return texts;
    }
};

NewPieceInputs ring() {
    return workedPiece(u"انگشتر"_qs);
}
} // namespace

class TestEstimateScreenState : public QObject {
    Q_OBJECT
private slots:
    void linesAndTotalsAsPrinted_data();
    void linesAndTotalsAsPrinted();
    void exchangeBothWays_data();
    void exchangeBothWays();
    void mesghalRemembered();
    void modelTellsWhatChanged();
    void removeAndUndo();
    void undoExpires();
    void moveLine_data();
    void moveLine();
    void editRefused_data();
    void editRefused();
    void editApplied();
    void untouchedEditKeepsTheLine();
    void oldGoldEntered();
    void oldGoldFollowsTheMarket();
    void newEstimate();
    void keptAndChanged();
};

void TestEstimateScreenState::linesAndTotalsAsPrinted_data() {
    QTest::addColumn<bool>("toman");
    QTest::addColumn<bool>("mesghal");
    QTest::addColumn<QStringList>("ringRows");
    QTest::addColumn<QString>("ringTotal");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QString>("due");

    QTest::newRow("Rial, grams")
        << false << false
        << QStringList{u"وزن: ۱۰ گرم"_qs,
                       u"عیار: ۷۵۰"_qs,
                       u"نرخ هر گرم طلای ۱۸ عیار: ۱۰,۰۰۰,۰۰۰ ریال، قیمت وارد شده"_qs,
                       u"ارزش طلا: ۱۰۰,۰۰۰,۰۰۰ ریال"_qs,
                       u"اجرت (۲۰ %): ۲۰,۰۰۰,۰۰۰ ریال"_qs,
                       u"سود (۷ %): ۸,۴۰۰,۰۰۰ ریال"_qs,
                       u"مالیات (۱۰ %): ۲,۸۴۰,۰۰۰ ریال"_qs}
        << u"۱۳۱,۲۴۰,۰۰۰ ریال"_qs
        << QStringList{u"جمع خرید: ۱۳۱,۲۴۰,۰۰۰ ریال"_qs, u"جمع مالیات: ۲,۸۴۰,۰۰۰ ریال"_qs,
                       u"جمع طلای کهنه: ۹۸,۶۶۶,۶۶۷ ریال"_qs}
        << u"۳۲,۵۷۳,۳۳۳ ریال"_qs;
    // Each Toman figure is its whole-Rial figure shown in Toman, and the totals their sums.
    QTest::newRow("Toman, with mesghal")
        << true << true
        << QStringList{u"وزن: ۱۰ گرم (۲.۱۷۰ مثقال)"_qs,
                       u"عیار: ۷۵۰"_qs,
                       u"نرخ هر گرم طلای ۱۸ عیار: ۱,۰۰۰,۰۰۰ تومان، قیمت وارد شده"_qs,
                       u"ارزش طلا: ۱۰,۰۰۰,۰۰۰ تومان"_qs,
                       u"اجرت (۲۰ %): ۲,۰۰۰,۰۰۰ تومان"_qs,
                       u"سود (۷ %): ۸۴۰,۰۰۰ تومان"_qs,
                       u"مالیات (۱۰ %): ۲۸۴,۰۰۰ تومان"_qs}
        << u"۱۳,۱۲۴,۰۰۰ تومان"_qs
        << QStringList{u"جمع خرید: ۱۳,۱۲۴,۰۰۰ تومان"_qs, u"جمع مالیات: ۲۸۴,۰۰۰ تومان"_qs,
                       u"جمع طلای کهنه: ۹,۸۶۶,۶۶۷ تومان"_qs}
        << u"۳,۲۵۷,۳۳۳ تومان"_qs;
}

// The screen shows the page's own texts, and the copy says the same line for line.
void TestEstimateScreenState::linesAndTotalsAsPrinted() {
    QFETCH(bool, toman);
    QFETCH(bool, mesghal);
    QFETCH(QStringList, ringRows);
    Screen s;
    s.session.addNewPiece(ring());
    s.session.addOldGold(oldGoldOf(10, 10'000'000));
    QSignalSpy changed(s.state.get(), &EstimateScreenState::estimateChanged);
    s.state->switchCurrency(toman);
    s.state->setShowMesghal(mesghal);
    QCOMPARE(s.state->isToman(), toman);
    QCOMPARE(s.state->unitText(), toman ? u"تومان"_qs : u"ریال"_qs);
    QCOMPARE(s.session.estimate().currency(), toman ? Currency::Toman : Currency::Rial);
    QCOMPARE(changed.isEmpty(), !toman && !mesghal);

    QCOMPARE(s.headings(), (QStringList{u"۱. انگشتر (طلای نو)"_qs, u"۲. طلای کهنه"_qs}));
    QCOMPARE(s.rows(0), ringRows);
    QCOMPARE(s.line(0, EstimateLinesModel::TotalLabelRole).toString(), u"جمع"_qs);
    QTEST(s.line(0, EstimateLinesModel::TotalValueRole).toString(), "ringTotal");
    QCOMPARE(s.line(1, EstimateLinesModel::TotalLabelRole).toString(), u"ارزش"_qs);
    QCOMPARE(s.line(1, EstimateLinesModel::IsOldGoldRole).toBool(), true);
    QTEST(s.totals(), "totals");
    QCOMPARE(s.state->dueLabel(), u"مبلغ قابل پرداخت"_qs);
    QTEST(s.state->dueText(), "due");
    QVERIFY(s.state->customerPays());
    QVERIFY(s.state->dueWords().startsWith(toman ? u"سه میلیون و دویست و پنجاه و هفت هزار"_qs
                                                 : u"سی و دو میلیون و پانصد و هفتاد و سه هزار"_qs));

    // Screen and copy agree: every text shown is a line of the copy.
    const QStringList copy = s.state->printed().plainText().remove(QChar(0x200F)).split(u'\n');
    QStringList shown = s.headings() + s.rows(0) + s.rows(1) + s.totals();
    shown << s.state->dueLabel() + u": "_qs + s.state->dueText() << s.state->dueWords();
    for (const QString &text : shown)
        QVERIFY2(copy.contains(text), qPrintable(text));
}

void TestEstimateScreenState::exchangeBothWays_data() {
    QTest::addColumn<double>("oldGrams");
    QTest::addColumn<bool>("customerPays");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("due");

    QTest::newRow("the customer pays the difference")
        << 10.0 << true << u"مبلغ قابل پرداخت"_qs << u"۳۲,۵۷۳,۳۳۳ ریال"_qs;
    QTest::newRow("the shop pays the customer")
        << 20.0 << false << u"مبلغ قابل پرداخت به مشتری"_qs << u"۶۶,۰۹۳,۳۳۳ ریال"_qs;
    QTest::newRow("even") << 13.3 << true << u"مبلغ قابل پرداخت"_qs << u"۰ ریال"_qs;
}

void TestEstimateScreenState::exchangeBothWays() {
    QFETCH(double, oldGrams);
    Screen s;
    s.session.addNewPiece(ring());
    OldGoldInputs old = oldGoldOf(oldGrams, 10'000'000);
    // 13.3 g of 750 less 1.3233 %: just the new piece's total.
    if (oldGrams == 13.3)
        old = oldGoldOf(13.3, 10'000'000, 750, 1.3233082706766917);
    QCOMPARE(s.session.addOldGold(old), Estimate::Edit::Done);
    QTEST(s.state->customerPays(), "customerPays");
    QTEST(s.state->dueLabel(), "label");
    QTEST(s.state->dueText(), "due");
    // The words never carry a sign: the label says who pays.
    QVERIFY(!s.state->dueWords().contains(u'-'));
    QVERIFY(s.state->dueWords().endsWith(u"ریال"_qs));
}

// The mesghal switch is remembered for the screens and estimates that follow.
void TestEstimateScreenState::mesghalRemembered() {
    auto store = std::make_shared<MemorySettingsStore>();
    {
        Screen s(store);
        s.session.addOldGold(oldGoldOf(4.6083, 10'000'000));
        QVERIFY(!s.state->showMesghal());
        s.state->setShowMesghal(true);
        QCOMPARE(store->values.value(u"estimate_show_mesghal"_qs), u"1"_qs);
        QCOMPARE(s.rows(0).at(0), u"وزن: ۴.۶۰۸۳ گرم (۱.۰۰۰ مثقال)"_qs);
        QVERIFY(s.session.estimate().showsMesghal());
    }
    Screen next(store);
    QVERIFY(next.state->showMesghal());
    QVERIFY(next.session.estimate().showsMesghal());
    // A store that cannot keep it leaves the screen as the user set it.
    store->failWrites = true;
    next.state->setShowMesghal(false);
    QVERIFY(!next.state->showMesghal());
}

// Lines are inserted and removed as such, so their views (and the keyboard on one) stay.
void TestEstimateScreenState::modelTellsWhatChanged() {
    Screen s;
    s.session.addNewPiece(ring());
    s.session.addOldGold(oldGoldOf(3, 10'000'000));
    QSignalSpy inserted(&s.lines(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&s.lines(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&s.lines(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(&s.lines(), &QAbstractItemModel::dataChanged);

    s.session.addOldGold(oldGoldOf(5, 10'000'000, 750, 0, u"سکه"_qs));
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 2);
    s.state->removeLine(0);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 0);
    QCOMPARE(reset.size(), 0);
    // The lines after it are numbered anew, and the first can no longer move up.
    QCOMPARE(s.headings(), (QStringList{u"۱. طلای کهنه"_qs, u"۲. سکه (طلای کهنه)"_qs}));
    QVERIFY(!s.line(0, EstimateLinesModel::CanMoveUpRole).toBool());
    QVERIFY(!changed.isEmpty());
    QCOMPARE(s.line(1, EstimateLinesModel::RemoveTipRole).toString(), u"حذف ردیف ۲"_qs);
    QCOMPARE(s.line(1, EstimateLinesModel::MoveUpTipRole).toString(),
             u"بالا بردن ردیف ۲ (Alt+↑)"_qs);
}

void TestEstimateScreenState::removeAndUndo() {
    Screen s;
    s.session.addNewPiece(ring());
    s.session.addNewPiece(workedPiece(u"النگو"_qs));
    s.session.addOldGold(oldGoldOf(10, 10'000'000));
    const Estimate before = s.session.estimate();
    QSignalSpy undo(s.state.get(), &EstimateScreenState::undoChanged);

    s.state->removeLine(1);
    QCOMPARE(s.lines().rowCount(), 2);
    QVERIFY(s.state->canUndo());
    QCOMPARE(s.state->undoMessage(), u"ردیف «النگو» حذف شد"_qs);
    QCOMPARE(s.totals().at(0), u"جمع خرید: ۱۳۱,۲۴۰,۰۰۰ ریال"_qs);

    s.state->undoRemove();
    QVERIFY(!s.state->canUndo());
    QCOMPARE(s.session.estimate(), before);
    QCOMPARE(s.headings().at(1), u"۲. النگو (طلای نو)"_qs);
    QCOMPARE(undo.size(), 2);
    // Once it is back there is nothing more to undo.
    s.state->undoRemove();
    QCOMPARE(s.session.estimate(), before);
    // Out of range: nothing is removed, nothing offered.
    s.state->removeLine(3);
    QVERIFY(!s.state->canUndo());
    QCOMPARE(s.lines().rowCount(), 3);
}

void TestEstimateScreenState::undoExpires() {
    Screen s;
    s.session.addNewPiece(ring());
    s.state->setUndoInterval(20);
    s.state->removeLine(0);
    QVERIFY(s.state->canUndo());
    QTRY_VERIFY(!s.state->canUndo());
    s.state->undoRemove();
    QVERIFY(s.session.isEmpty());
}

void TestEstimateScreenState::moveLine_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("order");

    const QString a = u"۱. الف (طلای نو)"_qs;
    QTest::newRow("down") << 0 << 1 << 1
                          << QStringList{u"۱. ب (طلای نو)"_qs, u"۲. الف (طلای نو)"_qs,
                                         u"۳. پ (طلای کهنه)"_qs};
    QTest::newRow("up") << 2 << -1 << 1
                        << QStringList{a, u"۲. پ (طلای کهنه)"_qs, u"۳. ب (طلای نو)"_qs};
    QTest::newRow("first up") << 0 << -1 << -1
                              << QStringList{a, u"۲. ب (طلای نو)"_qs, u"۳. پ (طلای کهنه)"_qs};
    QTest::newRow("last down") << 2 << 1 << -1
                               << QStringList{a, u"۲. ب (طلای نو)"_qs, u"۳. پ (طلای کهنه)"_qs};
    QTest::newRow("two places") << 0 << 2 << -1
                                << QStringList{a, u"۲. ب (طلای نو)"_qs, u"۳. پ (طلای کهنه)"_qs};
}

void TestEstimateScreenState::moveLine() {
    QFETCH(int, index);
    QFETCH(int, step);
    Screen s;
    s.session.addNewPiece(workedPiece(u"الف"_qs));
    s.session.addNewPiece(workedPiece(u"ب"_qs));
    s.session.addOldGold(oldGoldOf(1, 10'000'000, 740, 0, u"پ"_qs));
    QTEST(s.state->moveLine(index, step), "to");
    QTEST(s.headings(), "order");
}

void TestEstimateScreenState::editRefused_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");

    QTest::newRow("no weight") << 0 << u"weight"_qs << u""_qs << u"وزن را وارد کنید."_qs;
    QTest::newRow("weight zero") << 1 << u"weight"_qs << u"۰"_qs << u"وزن را وارد کنید."_qs;
    QTest::newRow("purity past 1000")
        << 0 << u"purity"_qs << u"۱۰۰۱"_qs << u"عیار باید بیشتر از ۰ و حداکثر ۱۰۰۰ باشد."_qs;
    QTest::newRow("deduction past 100")
        << 1 << u"deduction"_qs << u"۱۰۱"_qs << u"کسر باید بین ۰ تا ۱۰۰ درصد باشد."_qs;
    QTest::newRow("no price") << 0 << u"price"_qs << u""_qs << u"نرخ هر گرم را وارد کنید."_qs;
    QTest::newRow("one line past the largest amount")
        << 0 << u"weight"_qs << u"۱۰۰,۰۰۰,۰۰۰"_qs
        << u"مبلغ این ردیف از سقف برآورد (یک میلیون میلیارد ریال) بیشتر است."_qs;
    // Each line is within reach, their sum is not: the session refuses it.
    QTest::newRow("the estimate past the largest amount")
        << 0 << u"weight"_qs << u"۵۰,۰۰۰,۰۰۰"_qs
        << u"با این ردیف، جمع برآورد از سقف یک میلیون میلیارد ریال می\u200Cگذرد؛ چیزی تغییر نکرد."_qs;
}

// A refused edit says why and changes nothing; the problem then follows the fields.
void TestEstimateScreenState::editRefused() {
    QFETCH(int, line);
    QFETCH(QString, field);
    QFETCH(QString, text);
    Screen s;
    s.session.addNewPiece(ring());
    s.session.addOldGold(oldGoldOf(10, 10'000'000));
    s.session.addNewPiece(workedPiece(u"گردنبند"_qs));
    QCOMPARE(s.session.replaceWithNewPiece(2, newPieceOf(50'000'000, 10'000'000, 20, 7, 10)),
             Estimate::Edit::Done);
    const Estimate before = s.session.estimate();
    QSignalSpy asked(s.state.get(), &EstimateScreenState::lineFormRequested);
    s.state->editLine(line);
    QCOMPARE(asked.size(), 1);
    EstimateLineForm *form = s.state->lineForm();
    QVERIFY(form);
    QCOMPARE(form->title(), u"ویرایش ردیف "_qs + (line == 0 ? u"۱"_qs : u"۲"_qs));
    QVERIFY(form->setProperty(field.toLatin1(), text));
    QCOMPARE(form->problem(), QString()); // said once the user tries
    QSignalSpy submitted(form, &EstimateLineForm::submitted);
    QVERIFY(!form->submit());
    QTEST(form->problem(), "problem");
    QCOMPARE(submitted.size(), 0);
    QCOMPARE(s.session.estimate(), before);
    // Put right, the problem goes as the user types.
    form->setWeight(u"۱"_qs);
    form->setPurity(u"۷۵۰"_qs);
    form->setDeduction({});
    form->setPrice(u"۱۰,۰۰۰,۰۰۰"_qs);
    QCOMPARE(form->problem(), QString());
    QVERIFY(form->submit());
    QCOMPARE(submitted.size(), 1);
}

void TestEstimateScreenState::editApplied() {
    Screen s;
    s.session.addNewPiece(ring());
    s.session.addOldGold(oldGoldOf(10, 10'000'000));
    s.state->switchCurrency(true);
    s.state->editLine(0);
    EstimateLineForm *form = s.state->lineForm();
    QVERIFY(!form->isOldGold());
    QCOMPARE(form->weight(), u"۱۰"_qs);
    QCOMPARE(form->price(), u"۱,۰۰۰,۰۰۰"_qs); // in the estimate's currency
    QCOMPARE(form->priceLabel(), u"فی طلا"_qs);
    QCOMPARE(form->valueText(), u"۱۳,۱۲۴,۰۰۰ تومان"_qs);
    form->setDescription(u"  انگشتر نگین\u200Cدار "_qs);
    form->setWeight(u"۵"_qs);
    form->setWageByAmount(true);
    form->setWage(u"۱۵۰,۰۰۰"_qs); // Toman a gram
    form->setPrice(u"۱,۲۰۰,۰۰۰"_qs);
    // 5 g at 12,000,000 Rial, 1,500,000 a gram: 60,000,000 + 7,500,000 + 4,725,000 + 1,222,500.
    QCOMPARE(form->valueText(), u"۷,۳۴۴,۷۵۰ تومان"_qs);
    QVERIFY(form->submit());
    const NewPieceInputs &in = std::get<NewPieceLine>(s.session.estimate().lines()[0]).inputs;
    QCOMPARE(in.description, u"انگشتر نگین\u200Cدار"_qs);
    QCOMPARE(in.weight, 5.0);
    QCOMPARE(in.wage, (Wage{Wage::Kind::PerGram, 1'500'000}));
    QCOMPARE(in.price, GoldPrice::typed(12'000'000));
    QCOMPARE(s.line(0, EstimateLinesModel::TotalValueRole).toString(), u"۷,۳۴۴,۷۵۰ تومان"_qs);
    QCOMPARE(s.headings().at(0), u"۱. انگشتر نگین\u200Cدار (طلای نو)"_qs);
}

// A line opened and applied as it was stays exactly the line it was, although its money fields
// show amounts rounded to whole Toman.
void TestEstimateScreenState::untouchedEditKeepsTheLine() {
    Screen s;
    NewPieceInputs piece = newPieceOf(2.345, 9'876'543.21, 0, 7.25, 9, u"النگو"_qs);
    piece.wage = {Wage::Kind::PerGram, 123'456.789};
    piece.purity = 740;
    piece.price = GoldPrice::market(9'876'543.21, utc(10, 30));
    s.session.addNewPiece(piece);
    OldGoldInputs old = oldGoldOf(3.333, 9'876'543.21, 585.5, 1.25);
    s.session.addOldGold(old);
    // Priced at the piece's own purity, as the calculator's price field holds it.
    NewPieceInputs at740 = newPieceOf(2.5, 0, 18.5, 7.25, 9);
    at740.purity = 740;
    at740.price = GoldPrice::typed(9'866'667.5, 740);
    s.session.addNewPiece(at740);
    s.state->switchCurrency(true);
    const Estimate before = s.session.estimate();
    for (int i = 0; i < 3; ++i) {
        s.state->editLine(i);
        EstimateLineForm *form = s.state->lineForm();
        if (i == 0)
            QCOMPARE(
                form->priceNote(),
                u"نرخ هر گرم طلای ۱۸ عیار: ۹۸۷,۶۵۴ تومان، قیمت بازار ۱۴۰۴/۰۹/۲۴ ساعت ۱۴:۰۰"_qs);
        if (i == 2)
            QCOMPARE(form->priceLabel(), u"فی طلا (عیار ۷۴۰)"_qs);
        QVERIFY2(form->submit(), qPrintable(form->problem()));
        QCOMPARE(s.session.estimate(), before);
    }
}

void TestEstimateScreenState::oldGoldEntered() {
    Screen s;
    ShopProfile profile;
    profile.oldGoldDeduction = 2;
    profile.oldGoldPurity = 740;
    QVERIFY(profile.save(*s.store).isEmpty());
    s.session.setMarketPrice(GoldPrice::market(10'000'000, utc(10, 30)));
    QSignalSpy added(s.state.get(), &EstimateScreenState::lineAdded);

    s.state->addOldGold();
    EstimateLineForm *form = s.state->lineForm();
    QVERIFY(form->isOldGold() && form->isNewLine());
    QCOMPARE(form->title(), u"افزودن طلای کهنه"_qs);
    QCOMPARE(form->purityChoice(), 1); // the shop's 740
    QCOMPARE(form->deduction(), u"۲"_qs);
    QVERIFY(form->useMarketPrice());
    QCOMPARE(form->marketPriceText(),
             u"نرخ هر گرم طلای ۱۸ عیار: ۱۰,۰۰۰,۰۰۰ ریال، قیمت بازار ۱۴۰۴/۰۹/۲۴ ساعت ۱۴:۰۰"_qs);
    QCOMPARE(form->valueText(), u"—"_qs);
    form->setWeight(u"۱۰"_qs);
    // 10 g × 10,000,000 × 740 / 750 × 0.98.
    QCOMPARE(form->valueText(), u"۹۶,۶۹۳,۳۳۳ ریال"_qs);
    form->choosePurity(0);
    QCOMPARE(form->purity(), u"۷۵۰"_qs);
    QCOMPARE(form->valueText(), u"۹۸,۰۰۰,۰۰۰ ریال"_qs);
    form->setPurity(u"۵۸۵"_qs);
    QCOMPARE(form->purityChoice(), -1);
    // A price of its own, typed in the estimate's currency.
    s.state->switchCurrency(true);
    s.state->addOldGold();
    form = s.state->lineForm();
    form->setWeight(u"۱۰"_qs);
    form->setUseMarketPrice(false);
    QCOMPARE(form->valueText(), u"—"_qs);
    form->setPrice(u"۹۰۰,۰۰۰"_qs);
    form->setDescription(u"سکه"_qs);
    QCOMPARE(form->valueText(), u"۸,۷۰۲,۴۰۰ تومان"_qs);
    QVERIFY(form->submit());
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.at(0).at(0).toInt(), 0);
    const OldGoldInputs &in = std::get<OldGoldLine>(s.session.estimate().lines()[0]).inputs;
    QCOMPARE(in.price, GoldPrice::typed(9'000'000));
    QCOMPARE(in.purity, 740.0);
    QCOMPARE(in.deductionPercent, 2.0);
    QCOMPARE(s.line(0, EstimateLinesModel::TotalValueRole).toString(), u"۸,۷۰۲,۴۰۰ تومان"_qs);
}

// Without a live price the form asks for one; one that arrives while it is open is taken.
void TestEstimateScreenState::oldGoldFollowsTheMarket() {
    Screen s;
    s.state->addOldGold();
    EstimateLineForm *form = s.state->lineForm();
    QCOMPARE(form->purityChoice(), 1); // no profile: 740
    QVERIFY(!form->hasMarketPrice() && !form->useMarketPrice());
    form->setWeight(u"۱"_qs);
    QVERIFY(!form->submit());
    QCOMPARE(form->problem(), u"نرخ هر گرم را وارد کنید."_qs);
    s.session.setMarketPrice(GoldPrice::market(7'500'000, {}));
    QVERIFY(form->useMarketPrice());
    QCOMPARE(form->problem(), QString());
    QCOMPARE(form->valueText(), u"۷,۴۰۰,۰۰۰ ریال"_qs);
    QVERIFY(form->submit());
    QCOMPARE(std::get<OldGoldLine>(s.session.estimate().lines()[0]).inputs.price,
             GoldPrice::market(7'500'000, {}));
}

void TestEstimateScreenState::newEstimate() {
    Screen s;
    QSignalSpy asked(s.state.get(), &EstimateScreenState::newEstimateQuestionRequested);
    s.session.addNewPiece(ring());
    s.state->setCustomerName(u"مریم"_qs);
    QCOMPARE(s.session.estimate().customer().name, u"مریم"_qs);
    // Lines never kept: asked first; a no keeps them.
    s.state->requestNewEstimate();
    QCOMPARE(asked.size(), 1);
    s.state->answerNewEstimate(false);
    QCOMPARE(s.lines().rowCount(), 1);
    s.state->answerNewEstimate(true);
    QVERIFY(s.state->isEmpty());
    QCOMPARE(s.state->customerName(), QString());
    // Kept: nothing is lost, so no question.
    s.session.addNewPiece(ring());
    Estimate kept = s.session.estimate();
    kept.setNumber(7);
    QVERIFY(s.session.setKept(kept));
    s.state->requestNewEstimate();
    QCOMPARE(asked.size(), 1);
    QVERIFY(s.state->isEmpty());
}

void TestEstimateScreenState::keptAndChanged() {
    Screen s;
    QCOMPARE(s.state->statusText(), QString());
    s.session.addNewPiece(ring());
    QCOMPARE(s.state->statusText(), u"هنوز در تاریخچه ذخیره نشده است"_qs);
    Estimate kept = s.session.estimate();
    kept.setNumber(1205);
    kept.setCreatedAt(utc(11, 2));
    QVERIFY(s.session.setKept(kept));
    QVERIFY(s.state->isKept());
    QCOMPARE(s.state->statusText(), u"شماره برآورد: ۱۲۰۵ · تاریخ: ۱۴۰۴/۰۹/۲۴ ساعت ۱۴:۳۲"_qs);
    QCOMPARE(s.state->changedNote(), QString());
    s.state->setCustomerPhone(u"0912"_qs);
    QVERIFY(!s.state->isKept());
    QCOMPARE(
        s.state->changedNote(),
        u"این برآورد پس از ذخیره تغییر کرده و برآورد تازه\u200Cای است؛ برآورد شماره ۱۲۰۵ در تاریخچه همان\u200Cگونه که بود می\u200Cماند."_qs);
    QCOMPARE(s.state->statusText(), u"هنوز در تاریخچه ذخیره نشده است"_qs);
}

QTEST_GUILESS_MAIN(TestEstimateScreenState)
#include "tst_estimate_screen_state.moc"
