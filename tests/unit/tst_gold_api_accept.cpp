// The price reply's acceptance chain, without the network.
#include "log_capture.h"
#include "services/gold_api.h"

#include <QStringEncoder>
#include <QTest>

namespace {
QString rejected(int status) {
    return QStringLiteral("Failed to fetch gold price from sync_data.php: sync_data.php returned "
                          "status %1 or unparseable price format")
        .arg(status);
}

QByteArray ok(const QByteArray &members) {
    return R"({"status":"successful",)" + members + "}";
}
} // namespace

class TestGoldApiAccept : public QObject {
    Q_OBJECT
private slots:
    void accepts_data();
    void accepts();
    void rejects_data();
    void rejects();
    void charset_data();
    void charset();
    void decodeError_data();
    void decodeError();
    void updatedAt_data();
    void updatedAt();
    void logsNothing();
};

// Replies that yield a price, and the price in Rial.
void TestGoldApiAccept::accepts_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<double>("price");

    QTest::newRow("rial number") << ok(R"("gold_18k_rial":45250000.5)") << 45250000.5;
    QTest::newRow("rial numeric text with spaces") << ok(R"("gold_18k_rial":" 45000000 ")") << 45e6;
    QTest::newRow("rial text with exponent") << ok(R"("gold_18k_rial":"4.5e7")") << 45e6;
    QTest::newRow("rial null falls through to price")
        << ok(R"("gold_18k_rial":null,"price":4500000)") << 45e6;
    QTest::newRow("toman times ten") << ok(R"("gold_18k_toman":5000000)") << 50e6;
    QTest::newRow("toman text times ten") << ok(R"("gold_18k_toman":"5000000")") << 50e6;
    QTest::newRow("price_rial before price") << ok(R"("price":1,"price_rial":48000000)") << 48e6;
    QTest::newRow("price_rial small stays rial") << ok(R"("price_rial":5000)") << 5000.0;
    QTest::newRow("price at 1e8 is toman") << ok(R"("price":100000000)") << 1e9;
    QTest::newRow("price above 1e8 is rial") << ok(R"("price":100000001)") << 100000001.0;
    QTest::newRow("rial wins over every later member")
        << ok(R"("data":[{"id":26,"price_rial":1}],"price":2,"gold_18k_toman":3,"gold_18k_rial":7)")
        << 7.0;
    QTest::newRow("newline before brace") << "\n" + ok(R"("price":4500000)") << 45e6;
    QTest::newRow("byte-order mark before brace")
        << "\xEF\xBB\xBF" + ok(R"("price":4500000)") << 45e6;
    QTest::newRow("white space at both ends")
        << " \t\r\n" + ok(R"("price":4500000)") + "\n " << 45e6;
    QTest::newRow("other members ignored")
        << ok(R"("time":"12:00","extra":{"a":[1,2]},"price":4500000)") << 45e6;

    QTest::newRow("data id 26 price_rial")
        << ok(R"("data":[{"id":26,"price_rial":47000000}])") << 47e6;
    QTest::newRow("data id 26.0") << ok(R"("data":[{"id":26.0,"price":4700000}])") << 47e6;
    QTest::newRow("data title in Persian digits, toman")
        << ok(R"("data":[{"title":"طلای ۱۸ عیار","price":4000000}])") << 40e6;
    QTest::newRow("data name with Latin 18")
        << ok(R"("data":[{"name":"Gold 18K","price":4000000}])") << 40e6;
    QTest::newRow("data numeric title 18")
        << ok(R"("data":[{"title":18,"price":4000000}])") << 40e6;
    QTest::newRow("data caption 1800 contains 18")
        << ok(R"("data":[{"title":"sekke 1800","price":4000000}])") << 40e6;
    QTest::newRow("data price above 1e8 is rial")
        << ok(R"("data":[{"id":26,"price":100000001}])") << 100000001.0;
    QTest::newRow("data price at 1e8 is toman")
        << ok(R"("data":[{"id":26,"price":100000000}])") << 1e9;
    QTest::newRow("data item price_rial small stays rial")
        << ok(R"("data":[{"id":26,"price_rial":5000}])") << 5000.0;
    QTest::newRow("data skips zero price_rial although price is set")
        << ok(R"("data":[{"id":26,"price_rial":0,"price":5000},{"title":"18","price":4000000}])")
        << 40e6;
    QTest::newRow("data unusable price_rial decides for its item")
        << ok(R"("data":[{"id":26,"price_rial":"n/a","price":5000},{"id":26,"price":4000000}])")
        << 40e6;
    QTest::newRow("data null price_rial means price")
        << ok(R"("data":[{"id":26,"price_rial":null,"price":4000000}])") << 40e6;
    QTest::newRow("data skips non-objects, non-matches and priceless items")
        << ok(R"("data":[5,"18",[26],{"id":25,"price":1},{"id":26},{"id":26,"price":null},)"
              R"({"name":"18","price":"4000000"}])")
        << 40e6;
    QTest::newRow("data first positive match wins")
        << ok(R"("data":[{"id":26,"price":-3},{"id":26,"price":4100000},{"id":26,"price":4200000}])")
        << 41e6;
    // The ends of a believable price.
    QTest::newRow("rial half a Rial rounds to one") << ok(R"("gold_18k_rial":0.5)") << 0.5;
    QTest::newRow("rial at 10^15") << ok(R"("gold_18k_rial":1e15)") << 1e15;
}

void TestGoldApiAccept::accepts() {
    QFETCH(QByteArray, body);
    QFETCH(double, price);
    const GoldPriceResult result = GoldApi::acceptReply(200, "application/json", body);
    QVERIFY2(result.price.has_value(), qPrintable(result.error));
    QCOMPARE(*result.price, price);
    QVERIFY(result.error.isEmpty());
}

// Replies turned away with the reply-rejected message naming the status received.
void TestGoldApiAccept::rejects_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    const QByteArray good = ok(R"("gold_18k_rial":45000000)");
    QTest::newRow("status 500, valid body") << 500 << good;
    QTest::newRow("status 201, valid body") << 201 << good;
    QTest::newRow("status 301") << 301 << good;
    QTest::newRow("status 404, not even JSON") << 404 << QByteArray("<html>");
    QTest::newRow("empty body") << 200 << QByteArray();
    QTest::newRow("JSON list") << 200 << "[" + good + "]";
    QTest::newRow("text before brace") << 200 << "x" + good;
    QTest::newRow("status capitalised")
        << 200 << QByteArray(R"({"status":"Successful","gold_18k_rial":45000000})");
    QTest::newRow("status with leading space")
        << 200 << QByteArray(R"({"status":" successful","gold_18k_rial":45000000})");
    QTest::newRow("status with trailing space")
        << 200 << QByteArray(R"({"status":"successful ","gold_18k_rial":45000000})");
    QTest::newRow("status missing") << 200 << QByteArray(R"({"gold_18k_rial":45000000})");
    QTest::newRow("status not a text") << 200 << QByteArray(R"({"status":true,"price":4500000})");
    QTest::newRow("no price member") << 200 << ok(R"("prices":{"gold_18k_rial":45000000})");
    QTest::newRow("rial non-numeric text, price would do")
        << 200 << ok(R"("gold_18k_rial":"abc","price":4500000)");
    QTest::newRow("rial zero, data would do")
        << 200 << ok(R"("gold_18k_rial":0,"data":[{"id":26,"price":4000000}])");
    QTest::newRow("rial negative") << 200 << ok(R"("gold_18k_rial":-45000000)");
    QTest::newRow("rial infinity text") << 200 << ok(R"("gold_18k_rial":"Infinity")");
    QTest::newRow("rial NaN text") << 200 << ok(R"("gold_18k_rial":"NaN")");
    QTest::newRow("rial grouped text") << 200 << ok(R"("gold_18k_rial":"45,000,000")");
    QTest::newRow("rial in Persian digits") << 200 << ok(R"("gold_18k_rial":"۴۵۰۰۰۰۰۰")");
    QTest::newRow("rial boolean") << 200 << ok(R"("gold_18k_rial":true)");
    QTest::newRow("rial object") << 200 << ok(R"("gold_18k_rial":{"value":45000000})");
    QTest::newRow("toman zero, price_rial would do")
        << 200 << ok(R"("gold_18k_toman":0,"price_rial":45000000)");
    QTest::newRow("toman times ten overflows") << 200 << ok(R"("gold_18k_toman":1e308)");
    QTest::newRow("price_rial text, price would do")
        << 200 << ok(R"("price_rial":"x","price":4500000)");
    QTest::newRow("price zero, data would do")
        << 200 << ok(R"("price":0,"data":[{"id":26,"price":4000000}])");
    QTest::newRow("price negative") << 200 << ok(R"("price":-4500000)");
    QTest::newRow("data not a list") << 200 << ok(R"("data":{"id":26,"price":4000000})");
    QTest::newRow("data empty") << 200 << ok(R"("data":[])");
    QTest::newRow("data id as text does not match")
        << 200 << ok(R"("data":[{"id":"26","title":"gold","price":4000000}])");
    QTest::newRow("data nothing matches")
        << 200 << ok(R"("data":[{"id":25,"title":"sekke","name":"24k","price":4000000}])");
    QTest::newRow("update time does not rescue a missing price")
        << 200 << ok(R"("updated_at":"2026-12-16T14:32:00+03:30")");
    QTest::newRow("data matches all without positive price")
        << 200
        << ok(R"("data":[{"id":26,"price_rial":0,"price":5000},{"title":"18","price":"abc"},)"
              R"({"name":"۱۸"},{"id":26,"price":-1}])");

    // Impossible prices: shown, they would read as a zero or a 309-digit price and totals of
    // "inf", each looking like a valid result.
    QTest::newRow("rial 1e308") << 200 << ok(R"("gold_18k_rial":1e308)");
    QTest::newRow("rial just above 10^15") << 200 << ok(R"("gold_18k_rial":1000000000000001)");
    QTest::newRow("rial 0.0001 shows as zero") << 200 << ok(R"("gold_18k_rial":0.0001)");
    QTest::newRow("rial just under half a Rial") << 200 << ok(R"("gold_18k_rial":0.4999)");
    QTest::newRow("rial text 1e400 is infinite") << 200 << ok(R"("gold_18k_rial":"1e400")");
    QTest::newRow("toman 1e15 times ten") << 200 << ok(R"("gold_18k_toman":1e15)");
    QTest::newRow("toman 0.01 is a tenth of a Rial") << 200 << ok(R"("gold_18k_toman":0.01)");
    QTest::newRow("price_rial 1e300") << 200 << ok(R"("price_rial":1e300)");
    QTest::newRow("price tiny toman") << 200 << ok(R"("price":0.001)");
    QTest::newRow("data item 1e20") << 200 << ok(R"("data":[{"id":26,"price_rial":1e20}])");
    QTest::newRow("data item tiny") << 200 << ok(R"("data":[{"id":26,"price_rial":0.2}])");
}

void TestGoldApiAccept::rejects() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    const GoldPriceResult result = GoldApi::acceptReply(status, "application/json", body);
    QVERIFY(!result.price);
    QCOMPARE(result.error, rejected(status));
    QVERIFY(!result.updatedAt);
}

// The body is read in the charset its Content-Type names; "۱۸" only survives UTF-8.
void TestGoldApiAccept::charset_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("accepted");

    const QByteArray persian = ok(R"("data":[{"title":"طلای ۱۸ عیار","price":4000000}])");
    QTest::newRow("json without charset is UTF-8")
        << QByteArray("application/json") << persian << true;
    QTest::newRow("json, media type in capitals")
        << QByteArray("Application/JSON") << persian << true;
    QTest::newRow("text with UTF-8 charset")
        << QByteArray("text/plain; charset=utf-8") << persian << true;
    QTest::newRow("quoted upper-case charset")
        << QByteArray("text/html;charset=\"UTF-8\"") << persian << true;
    QTest::newRow("text without charset is Latin-1")
        << QByteArray("text/plain") << persian << false;
    QTest::newRow("no content type is Latin-1") << QByteArray() << persian << false;
    QTest::newRow("json declared Latin-1")
        << QByteArray("application/json; charset=iso-8859-1") << persian << false;

    QStringEncoder utf16(QStringEncoder::Utf16LE);
    const QByteArray utf16Body = utf16.encode(QString::fromUtf8(persian));
    QTest::newRow("UTF-16 by its charset")
        << QByteArray("application/json; charset=utf-16le") << utf16Body << true;
    QTest::newRow("unknown charset")
        << QByteArray("application/json; charset=x-no-such-charset") << persian << false;
    // A UTF-8 byte-order mark read as Latin-1 is three letters, not a mark.
    QTest::newRow("UTF-8 mark in a Latin-1 reply")
        << QByteArray("text/plain") << "\xEF\xBB\xBF" + ok(R"("price":4500000)") << false;
    QTest::newRow("Latin-1 letters elsewhere are harmless")
        << QByteArray("text/plain") << ok("\"note\":\"caf\xE9\",\"price\":4500000") << true;
}

void TestGoldApiAccept::charset() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(bool, accepted);
    const GoldPriceResult result = GoldApi::acceptReply(200, contentType, body);
    QCOMPARE(result.price.has_value(), accepted);
    if (!accepted)
        QCOMPARE(result.error, rejected(200));
}

// A body that begins like an object but is not JSON is the general failure, wrapped.
void TestGoldApiAccept::decodeError_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("cut off") << QByteArray(R"({"status":"successful","price":45)");
    QTest::newRow("trailing comma") << QByteArray(R"({"status":"successful","price":1,})");
    QTest::newRow("garbage after the object") << QByteArray(R"({"status":"successful"} x)");
    QTest::newRow("single quotes") << QByteArray(R"({'status':'successful'})");
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    QTest::newRow("UTF-16 body read as UTF-8")
        << QByteArray(utf16.encode(QStringLiteral(R"({"status":"successful","price":4500000})")));
}

void TestGoldApiAccept::decodeError() {
    QFETCH(QByteArray, body);
    const GoldPriceResult result = GoldApi::acceptReply(200, "application/json", body);
    QVERIFY(!result.price);
    QVERIFY2(
        result.error.startsWith(QStringLiteral("Failed to fetch gold price from sync_data.php: ")),
        qPrintable(result.error));
    QVERIFY(result.error != rejected(200));
    QVERIFY(result.error.size() > 50);
}

// The price's own time travels with it when the reply names it with an offset; any other
// "updated_at" is as if it were not there, and the price is the same either way.
void TestGoldApiAccept::updatedAt_data() {
    QTest::addColumn<QByteArray>("member");  // the reply's "updated_at" member, if any
    QTest::addColumn<QDateTime>("expected"); // invalid: none

    const QDateTime utc1102(QDate(2026, 12, 16), QTime(11, 2), Qt::UTC);
    QTest::newRow("offset") << QByteArray(R"("updated_at":"2026-12-16T14:32:00+03:30",)")
                            << utc1102;
    QTest::newRow("Z") << QByteArray(R"("updated_at":"2026-12-16T11:02:00Z",)") << utc1102;
    QTest::newRow("negative offset, milliseconds")
        << QByteArray(R"("updated_at":"2026-12-16T06:02:00.250-05:00",)") << utc1102.addMSecs(250);
    QTest::newRow("white space around it")
        << QByteArray(R"("updated_at":" 2026-12-16T11:02:00Z ",)") << utc1102;

    QTest::newRow("missing") << QByteArray() << QDateTime();
    QTest::newRow("null") << QByteArray(R"("updated_at":null,)") << QDateTime();
    QTest::newRow("no offset") << QByteArray(R"("updated_at":"2026-12-16T14:32:00",)")
                               << QDateTime();
    QTest::newRow("date only") << QByteArray(R"("updated_at":"2026-12-16",)") << QDateTime();
    QTest::newRow("not a time") << QByteArray(R"("updated_at":"a minute ago",)") << QDateTime();
    QTest::newRow("empty text") << QByteArray(R"("updated_at":"",)") << QDateTime();
    QTest::newRow("month 13") << QByteArray(R"("updated_at":"2026-13-16T11:02:00Z",)")
                              << QDateTime();
    QTest::newRow("epoch seconds") << QByteArray(R"("updated_at":1797418920,)") << QDateTime();
    QTest::newRow("object") << QByteArray(R"("updated_at":{"date":"2026-12-16T11:02:00Z"},)")
                            << QDateTime();
}

void TestGoldApiAccept::updatedAt() {
    QFETCH(QByteArray, member);
    QFETCH(QDateTime, expected);
    const GoldPriceResult result =
        GoldApi::acceptReply(200, "application/json", ok(member + R"("price":4500000)"));
    QCOMPARE(result.price, std::optional(45e6));
    QVERIFY(result.error.isEmpty());
    QCOMPARE(result.updatedAt.has_value(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(*result.updatedAt, expected);
        QCOMPARE(result.updatedAt->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    }
}

void TestGoldApiAccept::logsNothing() {
    LogCapture log;
    GoldApi::acceptReply(200, "application/json", ok(R"("price":4500000)"));
    GoldApi::acceptReply(500, "application/json", {});
    QVERIFY(log.lines.isEmpty());
}

QTEST_GUILESS_MAIN(TestGoldApiAccept)
#include "tst_gold_api_accept.moc"
