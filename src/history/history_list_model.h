#pragma once

#include "history/history_types.h"

#include <QAbstractListModel>
#include <QDate>
#include <QPointer>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>
#include <optional>

class HistoryStore;

// The history screen's list: estimates newest first, fetched a page at a time as the view
// scrolls (canFetchMore/fetchMore), so 100,000 of them cost no more to show than one page.
// Searching and the date range replace the rows once the new first page has arrived; only one
// request is under way at a time, and a search typed meanwhile is sent when it returns.
class HistoryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // Jalali dates as typed ("۱۴۰۳/۰۱/۱۵", Persian or Latin digits), both days included; empty
    // for no bound. A text that is no date yet leaves the range as it was.
    Q_PROPERTY(QString fromDate READ fromDate WRITE setFromDate NOTIFY fromDateChanged)
    Q_PROPERTY(QString toDate READ toDate WRITE setToDate NOTIFY toDateChanged)
    Q_PROPERTY(bool isToman READ isToman WRITE setIsToman NOTIFY isTomanChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)
    // Why the last page asked for did not come (the history is unavailable, say), in Persian;
    // empty once a page has come.
    Q_PROPERTY(QString loadError READ loadError NOTIFY loadErrorChanged)

public:
    enum Role {
        NumberRole = Qt::UserRole + 1, // the estimate's number
        NumberTextRole,                // the number in Persian digits
        DateTextRole,                  // "۱۴۰۳/۰۱/۱۵ ۱۴:۳۲", Jalali, local time
        CustomerRole,                  // the customer's name, or their phone without a name
        TotalTextRole,                 // the total, in the display currency with its unit
        DueTextRole,                   // the amount due, without its sign, likewise
        DueToCustomerRole,             // whether that amount is owed to the customer
    };
    Q_ENUM(Role)

    static constexpr int pageSize = 100;

    explicit HistoryListModel(QObject *parent = nullptr);
    // The store to list (the app's own history when none is set, taken at the first fetch).
    void setStore(HistoryStore *store);
    void setTimeZone(const QTimeZone &zone);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    QString searchText() const { return _query.search; }
    void setSearchText(const QString &text);
    QString fromDate() const { return _fromText; }
    void setFromDate(const QString &text);
    QString toDate() const { return _toText; }
    void setToDate(const QString &text);
    bool isToman() const { return _isToman; }
    void setIsToman(bool isToman);
    bool loading() const { return _inFlight; }
    int count() const { return int(_rows.size()); }
    bool canUndo() const { return _removed.has_value(); }
    const QString &loadError() const { return _loadError; }
    // What the rows are: the search and the dates in force.
    const HistoryQuery &query() const { return _query; }

    // Lists from the newest estimate again.
    Q_INVOKABLE void refresh();
    // Deletes the row's estimate, undoable until finishRemove() or the next remove().
    Q_INVOKABLE void remove(int row);
    Q_INVOKABLE void undoRemove();
    // The undo banner is gone: the deletion becomes final.
    Q_INVOKABLE void finishRemove();
    // Saves a copy of the row's estimate as a new one, shown at the top.
    Q_INVOKABLE void duplicate(int row);
    Q_INVOKABLE qint64 numberAt(int row) const;
    // The row of an estimate shown, or -1.
    Q_INVOKABLE int rowOf(qint64 number) const;

signals:
    void searchTextChanged();
    void fromDateChanged();
    void toDateChanged();
    void isTomanChanged();
    void loadingChanged();
    void countChanged();
    void canUndoChanged();
    void loadErrorChanged();
    // Rows arrived (or a request ended without any).
    void pageLoaded();
    void duplicated(qint64 number);
    // A change (a deletion, its undo, a copy) failed; the text is for the user. A page that
    // failed says so in loadError instead.
    void failed(const QString &message);

private:
    struct Entry {
        HistoryRow row;
        QString numberText, dateText, customer, totalText, dueText;
    };

    HistoryStore *store();
    Entry entryFor(const HistoryRow &row) const;
    void send(bool fromStart);
    void applyDates();
    int positionFor(qint64 number) const;
    void reinsert(const Entry &entry);
    bool inRange(const QDateTime &time) const;

    QPointer<HistoryStore> _store;
    QTimeZone _zone = QTimeZone::systemTimeZone();
    HistoryQuery _query;
    QString _fromText, _toText;
    bool _isToman = false;
    QList<Entry> _rows;
    bool _exhausted = false;
    bool _inFlight = false;
    bool _refreshWaiting = false;
    quint64 _generation = 0;
    QString _loadError;
    std::optional<Entry> _removed; // deleted, still undoable
};
