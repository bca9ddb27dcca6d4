#include "history/history_list_model.h"
#include "history/history_store.h"
#include "history_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QList<qint64> numbersIn(const HistoryListModel &model) {
    QList<qint64> numbers;
    for (int row = 0; row < model.rowCount(); ++row)
        numbers.append(model.numberAt(row));
    return numbers;
}

} // namespace

// The list the history screen shows: what each row says, pages fetched as the view scrolls,
// search and dates replacing the rows, deletion with undo, duplicates on top.
class TestHistoryListModel : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    std::unique_ptr<HistoryStore> _store;
    std::unique_ptr<HistoryListModel> _model;
    int _files = 0;

    // A model over a new history holding `estimates`, its first page loaded.
    void makeModel(const QList<EstimateToSave> &estimates) {
        const QString file = _dir.filePath(u"h%1.sqlite"_qs.arg(++_files));
        {
            HistoryDatabase database(file);
            database.open();
            for (const EstimateToSave &estimate : estimates)
                QVERIFY(database.save(estimate).ok());
        }
        _store = std::make_unique<HistoryStore>(file);
        _model = std::make_unique<HistoryListModel>();
        _model->setStore(_store.get());
        _model->setTimeZone(HistoryFixture::tehran());
        QVERIFY(_model->canFetchMore({}));
        QCOMPARE(_model->rowCount(), 0);
        // The tester checks every change the model announces; it fetches the first page itself,
        // as a view does.
        settle([this] {
            new QAbstractItemModelTester(
                _model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, _model.get());
        });
    }

    // Runs a change and waits until the model has nothing more under way.
    template <typename F> void settle(F change) {
        QSignalSpy loaded(_model.get(), &HistoryListModel::pageLoaded);
        change();
        QTRY_VERIFY(!loaded.isEmpty() && !_model->loading());
    }

    QVariant role(int row, HistoryListModel::Role role) const {
        return _model->data(_model->index(row), role);
    }

private slots:
    void cleanup() {
        _model.reset();
        _store.reset();
    }

    void pagesArriveAsTheViewAsks() {
        makeModel(HistoryFixture::generated(250, QDateTime::currentDateTimeUtc()));
        QCOMPARE(_model->rowCount(), 100);
        QVERIFY(_model->canFetchMore({}));
        settle([this] { _model->fetchMore({}); });
        QCOMPARE(_model->rowCount(), 200);
        settle([this] { _model->fetchMore({}); });
        QCOMPARE(_model->rowCount(), 250);
        QVERIFY(!_model->canFetchMore({}));
        QCOMPARE(_model->count(), 250);
        for (int row = 0; row < 250; ++row)
            QCOMPARE(_model->numberAt(row), 250 - row);
    }

    void rowsSayWhatTheListShows() {
        makeModel(HistoryFixture::estimates());
        QCOMPARE(numbersIn(*_model), (QList<qint64>{7, 6, 5, 4, 3, 2, 1}));
        const int two = 5;
        QCOMPARE(role(two, HistoryListModel::NumberRole).toLongLong(), 2);
        QCOMPARE(role(two, HistoryListModel::NumberTextRole).toString(), u"۲"_qs);
        QCOMPARE(role(two, HistoryListModel::DateTextRole).toString(), u"۱۴۰۳/۰۱/۰۱ ۰۰:۰۰"_qs);
        QCOMPARE(role(two, HistoryListModel::CustomerRole).toString(), u"محمد\u200Cرضا کریمی"_qs);
        QCOMPARE(role(two, HistoryListModel::TotalTextRole).toString(), u"۵۲,۰۰۰,۰۰۰ ریال"_qs);
        QCOMPARE(role(two, HistoryListModel::DueTextRole).toString(), u"۴۶,۶۶۶,۶۶۷ ریال"_qs);
        QCOMPARE(role(two, HistoryListModel::DueToCustomerRole).toBool(), true);
        QCOMPARE(role(two + 1, HistoryListModel::DateTextRole).toString(), u"۱۴۰۲/۱۲/۲۹ ۲۳:۵۹"_qs);
        QCOMPARE(role(two + 1, HistoryListModel::DueToCustomerRole).toBool(), false);
        // Without a name, the phone stands for the customer.
        QCOMPARE(role(2, HistoryListModel::CustomerRole).toString(), u"۰۲۱۸۸۰۰۳۳۵۵"_qs);

        QSignalSpy changed(_model.get(), &QAbstractItemModel::dataChanged);
        _model->setIsToman(true);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(role(two, HistoryListModel::TotalTextRole).toString(), u"۵,۲۰۰,۰۰۰ تومان"_qs);
        QCOMPARE(role(two, HistoryListModel::DueTextRole).toString(), u"۴,۶۶۶,۶۶۷ تومان"_qs);

        const QHash<int, QByteArray> names = _model->roleNames();
        for (const char *name : {"number", "numberText", "dateText", "customer", "totalText",
                                 "dueText", "dueToCustomer"})
            QVERIFY2(names.values().contains(name), name);
    }

    void searchReplacesTheRows() {
        makeModel(HistoryFixture::estimates());
        settle([this] { _model->setSearchText(u"رضا"_qs); });
        QCOMPARE(numbersIn(*_model), (QList<qint64>{2, 1}));
        // Typed faster than the answers come: the last text wins.
        settle([this] {
            for (const QString &typed : {u"ک"_qs, u"کا"_qs, u"کاو"_qs, u"کاوه"_qs})
                _model->setSearchText(typed);
        });
        QCOMPARE(numbersIn(*_model), (QList<qint64>{6}));
        QVERIFY(!_model->canFetchMore({}));
        settle([this] { _model->setSearchText({}); });
        QCOMPARE(_model->rowCount(), 7);
    }

    void dateRange_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QList<qint64>>("numbers");
        QTest::newRow("two whole days, Persian digits")
            << u"۱۴۰۳/۰۱/۰۱"_qs << u"۱۴۰۳/۰۱/۱۵"_qs << QList<qint64>{4, 3, 2};
        QTest::newRow("one day") << u"1403/1/15"_qs << u"1403-01-15"_qs << QList<qint64>{4, 3};
        QTest::newRow("up to the last day of 1402")
            << QString() << u"1402/12/29"_qs << QList<qint64>{1};
        QTest::newRow("from a day on") << u"1403.01.16"_qs << QString() << QList<qint64>{7, 6, 5};
        QTest::newRow("a date still being typed changes nothing")
            << u"1403/0"_qs << QString() << QList<qint64>{7, 6, 5, 4, 3, 2, 1};
    }

    void dateRange() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QList<qint64>, numbers);
        makeModel(HistoryFixture::estimates());
        QSignalSpy loaded(_model.get(), &HistoryListModel::pageLoaded);
        _model->setFromDate(from);
        _model->setToDate(to);
        if (numbers.size() != 7)
            QTRY_VERIFY(!loaded.isEmpty() && !_model->loading());
        QCOMPARE(numbersIn(*_model), numbers);
    }

    void deletionCanBeUndone() {
        makeModel(HistoryFixture::estimates());
        _model->remove(1);
        QCOMPARE(numbersIn(*_model), (QList<qint64>{7, 5, 4, 3, 2, 1}));
        QVERIFY(_model->canUndo());
        _model->undoRemove();
        QVERIFY(!_model->canUndo());
        QCOMPARE(numbersIn(*_model), (QList<qint64>{7, 6, 5, 4, 3, 2, 1}));
        settle([this] { _model->refresh(); });
        QCOMPARE(_model->rowCount(), 7);

        // A second deletion makes the first final.
        _model->remove(0);
        _model->remove(0);
        QCOMPARE(numbersIn(*_model), (QList<qint64>{5, 4, 3, 2, 1}));
        _model->undoRemove();
        settle([this] { _model->refresh(); });
        QCOMPARE(numbersIn(*_model), (QList<qint64>{6, 5, 4, 3, 2, 1}));
        _model->remove(0);
        _model->finishRemove();
        QVERIFY(!_model->canUndo());
        settle([this] { _model->refresh(); });
        QCOMPARE(numbersIn(*_model), (QList<qint64>{5, 4, 3, 2, 1}));
        std::optional<QString> error;
        _store->estimate(this, 6, [&](const auto &result) { error = result.error; });
        QTRY_VERIFY(error.has_value());
        QCOMPARE(*error, u"این برآورد در تاریخچه نیست."_qs);
    }

    void aDuplicateShowsOnTop() {
        makeModel(HistoryFixture::estimates());
        QSignalSpy duplicated(_model.get(), &HistoryListModel::duplicated);
        _model->duplicate(4);
        QTRY_COMPARE(duplicated.size(), 1);
        QCOMPARE(duplicated.first().first().toLongLong(), 8);
        QCOMPARE(numbersIn(*_model).first(), 8);
        QCOMPARE(role(0, HistoryListModel::CustomerRole).toString(), u"فاطمه احمدي"_qs);
        QCOMPARE(_model->rowCount(), 8);

        // Outside the dates shown, the copy (made now) is not listed.
        settle([this] { _model->setToDate(u"1403/01/15"_qs); });
        _model->duplicate(0);
        QTRY_COMPARE(duplicated.size(), 2);
        QCOMPARE(numbersIn(*_model).first(), 4);
    }

    // A model that goes while its page is under way is not called back.
    void aModelGoneGetsNoAnswer() {
        makeModel(HistoryFixture::estimates());
        _model->refresh();
        QVERIFY(_model->loading());
        _model.reset();
        bool answered = false;
        _store->page(this, {}, [&](const auto &) { answered = true; });
        QTRY_VERIFY(answered);
    }
};

QTEST_GUILESS_MAIN(TestHistoryListModel)
#include "tst_history_list_model.moc"
