// An estimate as the JSON document the history store keeps, and read back.
#include "estimate/estimate_document.h"
#include "estimate/printed_estimate.h"
#include "estimate_fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <functional>

using Change = std::function<void(QJsonObject &)>;

namespace {
QByteArray documentOf(const QJsonObject &object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Changes one member of a line, by its path from the line.
void setInLine(QJsonObject &document, int index, const QString &group, const QString &key,
               const QJsonValue &value) {
    QJsonArray lines = document.value(u"lines"_qs).toArray();
    QJsonObject line = lines.at(index).toObject();
    if (group.isEmpty()) {
        line.insert(key, value);
    } else {
        QJsonObject inner = line.value(group).toObject();
        inner.insert(key, value);
        line.insert(group, inner);
    }
    lines[index] = line;
    document.insert(u"lines"_qs, lines);
}

void setInGroup(QJsonObject &document, const QString &group, const QString &key,
                const QJsonValue &value) {
    QJsonObject inner = document.value(group).toObject();
    inner.insert(key, value);
    document.insert(group, inner);
}

PrintOptions printOptions() {
    PrintOptions options;
    options.zone = QTimeZone("Asia/Tehran");
    options.showMesghal = true;
    return options;
}
} // namespace

class TestEstimateDocument : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void members();
    void withoutMesghalChoice();
    void keepsPrintedFigures();
    void refused_data();
    void refused();
};

void TestEstimateDocument::roundTrip_data() {
    QTest::addColumn<Estimate>("estimate");

    QTest::newRow("counter, Rial") << counterEstimate(Currency::Rial);
    QTest::newRow("counter, Toman") << counterEstimate(Currency::Toman);
    // Doubles that no short decimal holds, every kind of price and wage.
    NewPieceInputs typed = newPieceOf(0.1 + 0.2, 0, 17.5, 7.25, 9, QStringLiteral("النگو"));
    typed.purity = 740;
    typed.price = GoldPrice::typed(10'000'000.0 / 750 * 740, 740);
    NewPieceInputs mazaneh = newPieceOf(2.345, 0, 0, 7, 10);
    mazaneh.price = GoldPrice::fromMazaneh(45'250'000);
    mazaneh.wage = {Wage::Kind::PerGram, 123'456.789};
    OldGoldInputs old = oldGoldOf(3.333, 9'876'543.21, 585.5, 1.25, QStringLiteral("سکه\nکهنه"));
    old.price = GoldPrice::market(9'876'543.21,
                                  QDateTime(QDate(2025, 12, 15), QTime(10, 30, 12, 345), Qt::UTC));
    Estimate awkward = estimateOf(Currency::Toman, typed, old, mazaneh);
    awkward.setCreatedAt(
        QDateTime(QDate(2026, 3, 20), QTime(23, 59, 59, 999), QTimeZone("Asia/Tehran")));
    awkward.setCustomer({QStringLiteral("\"نام\" با \\ و \u200C"), QString()});
    awkward.setShowsMesghal(true);
    QTest::newRow("awkward values, in mesghal") << awkward;
    QTest::newRow("empty, unnumbered, no time") << Estimate();
}

// Read back equal, written again byte for byte, printed again the same page.
void TestEstimateDocument::roundTrip() {
    QFETCH(Estimate, estimate);
    const QByteArray json = EstimateDocument::toJson(estimate);
    const EstimateDocument::Read read = EstimateDocument::fromJson(json);
    QVERIFY2(read.estimate, qPrintable(read.error));
    QCOMPARE(*read.estimate, estimate);
    QCOMPARE(EstimateDocument::toJson(*read.estimate), json);
    QCOMPARE(PrintedEstimate::of(*read.estimate, printOptions()).plainText(),
             PrintedEstimate::of(estimate, printOptions()).plainText());
}

// What the history store reads without the model: the version, the time, the totals as
// printed.
void TestEstimateDocument::members() {
    const QJsonObject document = EstimateDocument::toJsonObject(counterEstimate(Currency::Toman));
    QCOMPARE(document.value(u"formatVersion"_qs).toInteger(), 1);
    QCOMPARE(document.value(u"number"_qs).toInteger(), 42);
    QCOMPARE(document.value(u"createdAt"_qs).toString(), u"2025-12-15T11:02:00.000Z"_qs);
    QCOMPARE(document.value(u"currency"_qs).toString(), u"toman"_qs);
    const QJsonObject totals = document.value(u"totals"_qs).toObject();
    QCOMPARE(totals.value(u"currency"_qs).toString(), u"toman"_qs);
    QCOMPARE(totals.value(u"newPieces"_qs).toInteger(), 13'124'000);
    QCOMPARE(totals.value(u"tax"_qs).toInteger(), 284'000);
    QCOMPARE(totals.value(u"oldGold"_qs).toInteger(), 9'866'667);
    QCOMPARE(totals.value(u"due"_qs).toInteger(), 3'257'333);
    // Lines keep their figures in whole Rial, whatever the display currency.
    const QJsonObject printed =
        document.value(u"lines"_qs).toArray().at(0).toObject().value(u"printed"_qs).toObject();
    QCOMPARE(printed.value(u"total"_qs).toInteger(), 131'240'000);
    QCOMPARE(document.value(u"lines"_qs)
                 .toArray()
                 .at(0)
                 .toObject()
                 .value(u"price"_qs)
                 .toObject()
                 .value(u"setAt"_qs)
                 .toString(),
             u"2025-12-15T10:30:00.000Z"_qs);
}

// A document written before weights could be shown in mesghal reads as grams only.
void TestEstimateDocument::withoutMesghalChoice() {
    Estimate estimate = counterEstimate(Currency::Rial);
    estimate.setShowsMesghal(true);
    QJsonObject document = EstimateDocument::toJsonObject(estimate);
    QCOMPARE(document.value(u"showMesghal"_qs), QJsonValue(true));
    document.remove(u"showMesghal"_qs);
    const EstimateDocument::Read read = EstimateDocument::fromJson(documentOf(document));
    QVERIFY2(read.estimate, qPrintable(read.error));
    QVERIFY(!read.estimate->showsMesghal());
}

// A reopened estimate prints the figures it was printed with, even where pricing its inputs
// today would give others.
void TestEstimateDocument::keepsPrintedFigures() {
    QJsonObject document = EstimateDocument::toJsonObject(counterEstimate(Currency::Rial));
    setInLine(document, 0, u"printed"_qs, u"goldValue"_qs, 100'000'001);
    setInLine(document, 0, u"printed"_qs, u"total"_qs, 131'240'001);
    setInGroup(document, u"totals"_qs, u"newPieces"_qs, 131'240'001);
    setInGroup(document, u"totals"_qs, u"due"_qs, 32'573'334);
    const EstimateDocument::Read read = EstimateDocument::fromJson(documentOf(document));
    QVERIFY2(read.estimate, qPrintable(read.error));
    const PrintedEstimate page = PrintedEstimate::of(*read.estimate);
    QCOMPARE(page.lines.at(0).rows.at(3).value, u"۱۰۰,۰۰۰,۰۰۱ ریال"_qs);
    QCOMPARE(page.due.value, u"۳۲,۵۷۳,۳۳۴ ریال"_qs);
}

// A document is read whole or not at all; the error says where it is wrong.
void TestEstimateDocument::refused_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("error");

    QTest::newRow("a later format")
        << Change([](QJsonObject &d) { d.insert(u"formatVersion"_qs, 2); })
        << u"estimate.formatVersion is not 1"_qs;
    QTest::newRow("no version") << Change([](QJsonObject &d) { d.remove(u"formatVersion"_qs); })
                                << u"estimate.formatVersion is not 1"_qs;
    QTest::newRow("no lines") << Change([](QJsonObject &d) { d.remove(u"lines"_qs); })
                              << u"estimate.lines is missing or of the wrong type"_qs;
    QTest::newRow("unknown currency")
        << Change([](QJsonObject &d) { d.insert(u"currency"_qs, u"euro"_qs); })
        << u"estimate.currency is none of rial, toman"_qs;
    QTest::newRow("number with a fraction")
        << Change([](QJsonObject &d) { d.insert(u"number"_qs, 4.5); })
        << u"estimate.number is neither null nor a whole number"_qs;
    QTest::newRow("bad time") << Change([](QJsonObject &d) {
        d.insert(u"createdAt"_qs, u"yesterday"_qs);
    }) << u"estimate.createdAt is neither null nor an ISO 8601 time"_qs;
    QTest::newRow("unknown kind of line")
        << Change([](QJsonObject &d) { setInLine(d, 1, {}, u"kind"_qs, u"silver"_qs); })
        << u"estimate.lines[1].kind is none of newPiece, oldGold"_qs;
    QTest::newRow("weight as text")
        << Change([](QJsonObject &d) { setInLine(d, 0, {}, u"weight"_qs, u"10"_qs); })
        << u"estimate.lines[0].weight is missing or of the wrong type"_qs;
    QTest::newRow("a line that cannot be priced")
        << Change([](QJsonObject &d) { setInLine(d, 1, {}, u"deductionPercent"_qs, 101); })
        << u"estimate.lines[1].inputs cannot be priced"_qs;
    QTest::newRow("unknown price source") << Change([](QJsonObject &d) {
        QJsonArray lines = d.value(u"lines"_qs).toArray();
        QJsonObject line = lines.at(0).toObject();
        QJsonObject price = line.value(u"price"_qs).toObject();
        price.insert(u"source"_qs, u"rumour"_qs);
        line.insert(u"price"_qs, price);
        lines[0] = line;
        d.insert(u"lines"_qs, lines);
    }) << u"estimate.lines[0].price.source is none of market, typed, mazaneh"_qs;
    QTest::newRow("figure with a fraction")
        << Change([](QJsonObject &d) { setInLine(d, 0, u"printed"_qs, u"tax"_qs, 2'840'000.5); })
        << u"estimate.lines[0].printed.tax is not a whole amount within range"_qs;
    QTest::newRow("line total not its parts")
        << Change([](QJsonObject &d) { setInLine(d, 0, u"printed"_qs, u"total"_qs, 1); })
        << u"estimate.lines[0].printed.total is not the sum of its parts"_qs;
    QTest::newRow("totals not the lines")
        << Change([](QJsonObject &d) { setInGroup(d, u"totals"_qs, u"tax"_qs, 2'840'001); })
        << u"estimate.totals are not the sums of the lines"_qs;
    QTest::newRow("due not the difference")
        << Change([](QJsonObject &d) { setInGroup(d, u"totals"_qs, u"due"_qs, 0); })
        << u"estimate.totals are not the sums of the lines"_qs;
    QTest::newRow("totals in another currency")
        << Change([](QJsonObject &d) { setInGroup(d, u"totals"_qs, u"currency"_qs, u"toman"_qs); })
        << u"estimate.totals are not the sums of the lines"_qs;
    QTest::newRow("mesghal as text")
        << Change([](QJsonObject &d) { d.insert(u"showMesghal"_qs, u"yes"_qs); })
        << u"estimate.showMesghal is not true or false"_qs;
}

void TestEstimateDocument::refused() {
    QFETCH(Change, change);
    QFETCH(QString, error);
    QJsonObject document = EstimateDocument::toJsonObject(counterEstimate(Currency::Rial));
    QVERIFY(EstimateDocument::fromJsonObject(document).estimate); // the unchanged one reads
    change(document);
    const EstimateDocument::Read read = EstimateDocument::fromJson(documentOf(document));
    QVERIFY(!read.estimate);
    QCOMPARE(read.error, error);
}

QTEST_APPLESS_MAIN(TestEstimateDocument)
#include "tst_estimate_document.moc"
