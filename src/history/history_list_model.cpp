#include "history/history_list_model.h"

#include "estimate/number_text.h"
#include "estimate/price_time_text.h"
#include "history/history_search.h"
#include "history/history_store.h"
#include "history/jalali_date.h"
#include "utils/persian_helper.h"

HistoryListModel::HistoryListModel(QObject *parent)
    : QAbstractListModel(parent) {
    _query.limit = pageSize;
}

void HistoryListModel::setStore(HistoryStore *store) {
    _store = store;
}

HistoryStore *HistoryListModel::store() {
    if (!_store)
        _store = HistoryStore::shared();
    return _store;
}

void HistoryListModel::setTimeZone(const QTimeZone &zone) {
    _zone = zone;
    applyDates();
}

int HistoryListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant HistoryListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = _rows[index.row()];
    switch (role) {
    case NumberRole:
        return entry.row.number;
    case NumberTextRole:
        return entry.numberText;
    case DateTextRole:
        return entry.dateText;
    case Qt::DisplayRole:
    case CustomerRole:
        return entry.customer;
    case TotalTextRole:
        return entry.totalText;
    case DueTextRole:
        return entry.dueText;
    case DueToCustomerRole:
        return entry.row.summary.dueRial < 0;
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryListModel::roleNames() const {
    return {{NumberRole, "number"},
            {NumberTextRole, "numberText"},
            {DateTextRole, "dateText"},
            {CustomerRole, "customer"},
            {TotalTextRole, "totalText"},
            {DueTextRole, "dueText"},
            {DueToCustomerRole, "dueToCustomer"}};
}

HistoryListModel::Entry HistoryListModel::entryFor(const HistoryRow &row) const {
    const QDateTime local = row.createdAt.toTimeZone(_zone);
    const EstimateSummary &s = row.summary;
    return {row,
            PersianHelper::toPersian(QString::number(row.number)),
            PriceTimeText::jalaliDateText(local.date()) + u' ' +
                PriceTimeText::clockText(local.time()),
            s.customerName.trimmed().isEmpty() ? PersianHelper::toPersian(s.customerPhone)
                                               : s.customerName,
            moneyText(double(s.totalRial), _isToman),
            moneyText(double(s.dueRial < 0 ? -s.dueRial : s.dueRial), _isToman)};
}

// --- fetching ---------------------------------------------------------------------------

bool HistoryListModel::canFetchMore(const QModelIndex &parent) const {
    return !parent.isValid() && !_exhausted;
}

void HistoryListModel::fetchMore(const QModelIndex &parent) {
    if (parent.isValid() || _exhausted || _inFlight)
        return;
    send(_rows.isEmpty());
}

void HistoryListModel::refresh() {
    ++_generation;
    _exhausted = false;
    if (_inFlight) {
        _refreshWaiting = true;
        return;
    }
    send(true);
}

void HistoryListModel::send(bool fromStart) {
    HistoryQuery query = _query;
    if (!fromStart && !_rows.isEmpty())
        query.before = _rows.constLast().row.number;
    _inFlight = true;
    emit loadingChanged();
    const quint64 generation = _generation;
    store()->page(this, query, [this, generation, fromStart](const auto &result) {
        if (generation != _generation) {
            // The search changed while this was under way: ask for the new one now.
            _refreshWaiting = false;
            send(true);
            return;
        }
        // Still under way while the rows change, so that a view asking for more from inside
        // the change does not ask for this page again.
        if (result.ok()) {
            QList<Entry> entries;
            entries.reserve(result.value->size());
            for (const HistoryRow &row : *result.value)
                entries.append(entryFor(row));
            _exhausted = entries.size() < _query.limit;
            if (fromStart) {
                beginResetModel();
                _rows = std::move(entries);
                endResetModel();
            } else if (!entries.isEmpty()) {
                beginInsertRows({}, int(_rows.size()), int(_rows.size() + entries.size() - 1));
                _rows.append(std::move(entries));
                endInsertRows();
            }
        } else {
            _exhausted = true;
        }
        _inFlight = false;
        emit loadingChanged();
        if (_loadError != result.error) {
            _loadError = result.error;
            emit loadErrorChanged();
        }
        emit countChanged();
        emit pageLoaded();
    });
}

// --- what is listed ---------------------------------------------------------------------

void HistoryListModel::setSearchText(const QString &text) {
    if (text == _query.search)
        return;
    const bool sameWords = HistorySearch::words(text) == HistorySearch::words(_query.search);
    _query.search = text;
    emit searchTextChanged();
    if (!sameWords)
        refresh();
}

void HistoryListModel::setFromDate(const QString &text) {
    if (text == _fromText)
        return;
    _fromText = text;
    emit fromDateChanged();
    applyDates();
}

void HistoryListModel::setToDate(const QString &text) {
    if (text == _toText)
        return;
    _toText = text;
    emit toDateChanged();
    applyDates();
}

// Days are the user's local days; the end day is included, so the range stops where the day
// after it starts.
void HistoryListModel::applyDates() {
    std::optional<QDateTime> from = _query.from;
    std::optional<QDateTime> to = _query.to;
    if (_fromText.trimmed().isEmpty())
        from.reset();
    else if (const auto day = JalaliDate::parse(_fromText))
        from = JalaliDate::startOf(*day, _zone);
    if (_toText.trimmed().isEmpty())
        to.reset();
    else if (const auto day = JalaliDate::parse(_toText))
        to = JalaliDate::endOf(*day, _zone);
    if (from == _query.from && to == _query.to)
        return;
    _query.from = from;
    _query.to = to;
    refresh();
}

bool HistoryListModel::inRange(const QDateTime &time) const {
    return (!_query.from || time >= *_query.from) && (!_query.to || time < *_query.to);
}

void HistoryListModel::setIsToman(bool isToman) {
    if (isToman == _isToman)
        return;
    _isToman = isToman;
    emit isTomanChanged();
    for (Entry &entry : _rows)
        entry = entryFor(entry.row);
    if (!_rows.isEmpty())
        emit dataChanged(index(0), index(int(_rows.size()) - 1), {TotalTextRole, DueTextRole});
}

qint64 HistoryListModel::numberAt(int row) const {
    return row >= 0 && row < _rows.size() ? _rows[row].row.number : 0;
}

int HistoryListModel::rowOf(qint64 number) const {
    for (qsizetype row = 0; row < _rows.size(); ++row) {
        if (_rows[row].row.number == number)
            return int(row);
    }
    return -1;
}

// Where an estimate belongs among the rows shown (newest first), or -1 when it lies past them
// and a later page will bring it.
int HistoryListModel::positionFor(qint64 number) const {
    const auto at = std::find_if(_rows.cbegin(), _rows.cend(),
                                 [number](const Entry &e) { return e.row.number < number; });
    if (at == _rows.cend() && !_exhausted)
        return -1;
    return int(at - _rows.cbegin());
}

// --- changes ----------------------------------------------------------------------------

void HistoryListModel::remove(int row) {
    if (row < 0 || row >= _rows.size())
        return;
    finishRemove();
    _removed = _rows[row];
    beginRemoveRows({}, row, row);
    _rows.removeAt(row);
    endRemoveRows();
    emit countChanged();
    emit canUndoChanged();
    const qint64 number = _removed->row.number;
    store()->setDeleted(this, number, true, [this, number](const HistoryStatus &result) {
        if (result.ok())
            return;
        // Not deleted after all: the row comes back.
        if (_removed && _removed->row.number == number) {
            const Entry entry = std::move(*_removed);
            _removed.reset();
            emit canUndoChanged();
            reinsert(entry);
        }
        emit failed(result.error);
    });
}

void HistoryListModel::undoRemove() {
    if (!_removed)
        return;
    const Entry entry = std::move(*_removed);
    _removed.reset();
    emit canUndoChanged();
    store()->setDeleted(this, entry.row.number, false, [this](const HistoryStatus &result) {
        if (!result.ok()) {
            emit failed(result.error);
            refresh();
        }
    });
    reinsert(entry);
}

void HistoryListModel::reinsert(const Entry &entry) {
    const int at = positionFor(entry.row.number);
    if (at < 0)
        return;
    beginInsertRows({}, at, at);
    _rows.insert(at, entry);
    endInsertRows();
    emit countChanged();
}

void HistoryListModel::finishRemove() {
    if (!_removed)
        return;
    const qint64 number = _removed->row.number;
    _removed.reset();
    emit canUndoChanged();
    store()->purge(this, number, {});
}

void HistoryListModel::duplicate(int row) {
    if (row < 0 || row >= _rows.size())
        return;
    const HistoryRow original = _rows[row].row;
    store()->duplicate(this, original.number, [this, original](const auto &result) {
        if (!result.ok()) {
            emit failed(result.error);
            return;
        }
        HistoryRow copy = original;
        copy.number = result.value->number;
        copy.createdAt = result.value->createdAt;
        if (inRange(copy.createdAt)) {
            beginInsertRows({}, 0, 0);
            _rows.prepend(entryFor(copy));
            endInsertRows();
            emit countChanged();
        }
        emit duplicated(copy.number);
    });
}
