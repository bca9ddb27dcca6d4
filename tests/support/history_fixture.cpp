#include "history_fixture.h"

#include "estimate/estimate_document.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <sqlite3.h>

namespace HistoryFixture {

QTimeZone tehran() {
    return QTimeZone(3 * 3600 + 30 * 60);
}

QByteArray document(const QString &tag) {
    return (u"{\"format\":1,\"tag\":\""_qs + tag + u"\"}"_qs).toUtf8();
}

namespace {

EstimateToSave make(const QString &name, const QString &phone, const QString &descriptions,
                    qint64 total, qint64 due, const QDateTime &createdAt, const QString &tag) {
    return {document(tag), EstimateSummary{name, phone, descriptions, total, due}, createdAt};
}

QDateTime local(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), tehran());
}

} // namespace

// 1403/01/01 is 2024-03-20.
QList<EstimateToSave> estimates() {
    return {
        make(u"علی رضایی"_qs, u"0912 123 4560"_qs, u"انگشتر"_qs, 131240000, 131240000,
             local(2024, 3, 19, 23, 59), u"one"_qs), // 1402/12/29 23:59
        make(u"محمد\u200Cرضا کریمی"_qs, u"09351112233"_qs, u"گردنبند، گوشواره"_qs, 52000000,
             -46666667, local(2024, 3, 20, 0, 0), u"two"_qs), // 1403/01/01 00:00
        make(u"فاطمه احمدي"_qs, u"۰۹۱۹۸۸۸۰۰۶۶"_qs, u"دستبند"_qs, 88000000, 88000000,
             local(2024, 4, 3, 12, 0), u"three"_qs), // 1403/01/15 12:00
        make(u"Sara Brown"_qs, {}, u"ring"_qs, 10000000, 10000000, local(2024, 4, 3, 23, 59),
             u"four"_qs), // 1403/01/15 23:59
        make({}, u"02188003355"_qs, u"سکه"_qs, 5000000, 0, local(2024, 4, 4, 0, 0),
             u"five"_qs), // 1403/01/16 00:00
        make(u"کاوه نوری"_qs, {}, u"پلاک"_qs, 3000000, 3000000, local(2024, 5, 1, 9, 30),
             u"six"_qs),
        make(u"Kaveh"_qs, {}, u"سرویس"_qs, 2000000, 2000000, local(2024, 5, 2, 9, 30), u"seven"_qs),
    };
}

void saveAll(HistoryDatabase &database) {
    for (const EstimateToSave &estimate : estimates()) {
        const auto saved = database.save(estimate);
        QVERIFY2(saved.ok(), qPrintable(saved.detail));
    }
}

QList<EstimateToSave> generated(int count, const QDateTime &start, quint32 seed,
                                qint64 secondsApart) {
    static const QStringList first =
        QStringLiteral(
            "علی محمد رضا حسین مهدی فاطمه زهرا مریم سارا نرگس امیر حمید سعید مجید لیلا مینا پریسا "
            "شیرین کاوه بهرام")
            .split(u' ');
    static const QStringList last =
        QStringLiteral(
            "رضایی محمدی احمدی حسینی کریمی موسوی جعفری صادقی رحیمی نوری اکبری قاسمی هاشمی تهرانی "
            "شیرازی اصفهانی کرمانی یزدی")
            .split(u' ');
    static const QStringList items =
        QStringLiteral("انگشتر گردنبند دستبند گوشواره پلاک سرویس النگو زنجیر سکه آویز").split(u' ');
    QRandomGenerator random(seed);
    const auto pick = [&random](const QStringList &list) {
        return list[qsizetype(random.bounded(quint32(list.size())))];
    };
    QList<EstimateToSave> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QDateTime createdAt = start.addSecs(secondsApart * i).toUTC();
        // The day's price, set by the service ten minutes before.
        const GoldPrice price = GoldPrice::market(95'000'000 + double(random.bounded(20'000'000)),
                                                  createdAt.addSecs(-600));
        Estimate estimate;
        QStringList descriptions;
        for (int n = int(random.bounded(1, 4)); n > 0; --n) {
            NewPieceInputs piece;
            piece.description = pick(items);
            piece.weight = 1 + random.bounded(300) / 10.0;
            piece.price = price;
            piece.wage = {Wage::Kind::Percent, double(random.bounded(10, 31))};
            piece.profitPercent = 7;
            piece.taxPercent = 10;
            estimate.addNewPiece(piece);
            descriptions.append(piece.description);
        }
        // One in five trades old gold in.
        if (random.bounded(5) == 0) {
            OldGoldInputs old;
            old.description = QStringLiteral("طلای کهنه");
            old.weight = 2 + random.bounded(180) / 10.0;
            old.price = price;
            estimate.addOldGold(old);
            descriptions.append(old.description);
        }
        const Customer customer{
            pick(first) + u' ' + pick(last),
            u"09%1"_qs.arg(random.bounded(1'000'000'000), 9, 10, QLatin1Char('0'))};
        estimate.setCustomer(customer);
        estimate.setShop({QStringLiteral("طلا و جواهر نمونه"),
                          QStringLiteral("تهران، بازار بزرگ، راسته طلافروشان"),
                          QStringLiteral("021-5555 1234"),
                          {}});
        estimate.setCreatedAt(createdAt);
        const EstimateTotals rial = estimate.totals(Currency::Rial);
        out.append({EstimateDocument::toJson(estimate),
                    EstimateSummary{customer.name, customer.phone, descriptions.join(u' '),
                                    rial.newPieces, rial.due()},
                    createdAt});
    }
    return out;
}

int sqliteInteger(const QString &file, const QString &sql) {
    sqlite3 *db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

QStringList sqliteRows(const QString &file, const QString &sql) {
    sqlite3 *db = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                QStringList columns;
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    columns.append(QString::fromUtf8(
                        reinterpret_cast<const char *>(sqlite3_column_text(statement, i))));
                }
                rows.append(columns.join(u'|'));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

QString sqliteExec(const QString &file, const QString &sql) {
    sqlite3 *db = nullptr;
    QString error;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        char *message = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK)
            error = QString::fromUtf8(message);
        sqlite3_free(message);
    }
    sqlite3_close(db);
    return error;
}

} // namespace HistoryFixture
