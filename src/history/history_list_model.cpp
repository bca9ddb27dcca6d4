#include "history/history_list_model.h"

#include "history/history_search.h"
#include "history/history_store.h"
#include "utils/number_text.h"
#include "utils/persian_helper.h"
#include "utils/price_time_text.h"

#include <QCalendar>
#include <QRegularExpression>

HistoryListModel::HistoryListModel(QObject *parent)
    : QAbstractListModel(parent) {
    m_query.limit = pageSize;
}

void HistoryListModel::setStore(HistoryStore *store) {
    m_store = store;
}

HistoryStore *HistoryListModel::store() {
    if (!m_store)
        m_store = HistoryStore::shared();
    return m_store;
}

void HistoryListModel::setTimeZone(const QTimeZone &zone) {
    m_zone = zone;
    applyDates();
}

int HistoryListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant HistoryListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = m_rows[index.row()];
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
    const QDateTime local = row.createdAt.toTimeZone(m_zone);
    const EstimateSummary &s = row.summary;
    return {row,
            PersianHelper::toPersian(QString::number(row.number)),
            PriceTimeText::jalaliDateText(local.date()) + u' ' +
                PriceTimeText::clockText(local.time()),
            s.customerName.trimmed().isEmpty() ? PersianHelper::toPersian(s.customerPhone)
                                               : s.customerName,
            moneyText(double(s.totalRial), m_isToman),
            moneyText(double(s.dueRial < 0 ? -s.dueRial : s.dueRial), m_isToman)};
}

// --- fetching ---------------------------------------------------------------------------

bool HistoryListModel::canFetchMore(const QModelIndex &parent) const {
    return !parent.isValid() && !m_exhausted;
}

void HistoryListModel::fetchMore(const QModelIndex &parent) {
    if (parent.isValid() || m_exhausted || m_inFlight)
        return;
    send(m_rows.isEmpty());
}

void HistoryListModel::refresh() {
    ++m_generation;
    m_exhausted = false;
    if (m_inFlight) {
        m_refreshWaiting = true;
        return;
    }
    send(true);
}

void HistoryListModel::send(bool fromStart) {
    HistoryQuery query = m_query;
    if (!fromStart && !m_rows.isEmpty())
        query.before = m_rows.constLast().row.number;
    m_inFlight = true;
    emit loadingChanged();
    const quint64 generation = m_generation;
    store()->page(this, query, [this, generation, fromStart](const auto &result) {
        if (generation != m_generation) {
            // The search changed while this was under way: ask for the new one now.
            m_refreshWaiting = false;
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
            m_exhausted = entries.size() < m_query.limit;
            if (fromStart) {
                beginResetModel();
                m_rows = std::move(entries);
                endResetModel();
            } else if (!entries.isEmpty()) {
                beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + entries.size() - 1));
                m_rows.append(std::move(entries));
                endInsertRows();
            }
        } else {
            m_exhausted = true;
        }
        m_inFlight = false;
        emit loadingChanged();
        if (!result.ok())
            emit failed(result.error);
        emit countChanged();
        emit pageLoaded();
    });
}

// --- what is listed ---------------------------------------------------------------------

void HistoryListModel::setSearchText(const QString &text) {
    if (text == m_query.search)
        return;
    const bool sameWords = HistorySearch::words(text) == HistorySearch::words(m_query.search);
    m_query.search = text;
    emit searchTextChanged();
    if (!sameWords)
        refresh();
}

std::optional<QDate> HistoryListModel::parseJalaliDate(const QString &text) {
    static const QRegularExpression pattern(
        u"^\\s*(\\d{1,4})\\s*[/.-]\\s*(\\d{1,2})\\s*[/.-]\\s*(\\d{1,2})\\s*$"_qs);
    const QRegularExpressionMatch match = pattern.match(HistorySearch::folded(text));
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date = QCalendar(QCalendar::System::Jalali)
                           .dateFromParts(match.captured(1).toInt(), match.captured(2).toInt(),
                                          match.captured(3).toInt());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

void HistoryListModel::setFromDate(const QString &text) {
    if (text == m_fromText)
        return;
    m_fromText = text;
    emit fromDateChanged();
    applyDates();
}

void HistoryListModel::setToDate(const QString &text) {
    if (text == m_toText)
        return;
    m_toText = text;
    emit toDateChanged();
    applyDates();
}

// Days are the user's local days; the end day is included, so the range stops where the day
// after it starts.
void HistoryListModel::applyDates() {
    std::optional<QDateTime> from = m_query.from;
    std::optional<QDateTime> to = m_query.to;
    if (m_fromText.trimmed().isEmpty())
        from.reset();
    else if (const auto day = parseJalaliDate(m_fromText))
        from = day->startOfDay(m_zone);
    if (m_toText.trimmed().isEmpty())
        to.reset();
    else if (const auto day = parseJalaliDate(m_toText))
        to = day->addDays(1).startOfDay(m_zone);
    if (from == m_query.from && to == m_query.to)
        return;
    m_query.from = from;
    m_query.to = to;
    refresh();
}

bool HistoryListModel::inRange(const QDateTime &time) const {
    return (!m_query.from || time >= *m_query.from) && (!m_query.to || time < *m_query.to);
}

void HistoryListModel::setIsToman(bool isToman) {
    if (isToman == m_isToman)
        return;
    m_isToman = isToman;
    emit isTomanChanged();
    for (Entry &entry : m_rows)
        entry = entryFor(entry.row);
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {TotalTextRole, DueTextRole});
}

qint64 HistoryListModel::numberAt(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows[row].row.number : 0;
}

// Where an estimate belongs among the rows shown (newest first), or -1 when it lies past them
// and a later page will bring it.
int HistoryListModel::positionFor(qint64 number) const {
    const auto at = std::find_if(m_rows.cbegin(), m_rows.cend(),
                                 [number](const Entry &e) { return e.row.number < number; });
    if (at == m_rows.cend() && !m_exhausted)
        return -1;
    return int(at - m_rows.cbegin());
}

// --- changes ----------------------------------------------------------------------------

void HistoryListModel::remove(int row) {
    if (row < 0 || row >= m_rows.size())
        return;
    finishRemove();
    m_removed = m_rows[row];
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    emit countChanged();
    emit canUndoChanged();
    const qint64 number = m_removed->row.number;
    store()->setDeleted(this, number, true, [this, number](const HistoryStatus &result) {
        if (result.ok())
            return;
        // Not deleted after all: the row comes back.
        if (m_removed && m_removed->row.number == number) {
            const Entry entry = std::move(*m_removed);
            m_removed.reset();
            emit canUndoChanged();
            reinsert(entry);
        }
        emit failed(result.error);
    });
}

void HistoryListModel::undoRemove() {
    if (!m_removed)
        return;
    const Entry entry = std::move(*m_removed);
    m_removed.reset();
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
    m_rows.insert(at, entry);
    endInsertRows();
    emit countChanged();
}

void HistoryListModel::finishRemove() {
    if (!m_removed)
        return;
    const qint64 number = m_removed->row.number;
    m_removed.reset();
    emit canUndoChanged();
    store()->purge(this, number, {});
}

void HistoryListModel::duplicate(int row) {
    if (row < 0 || row >= m_rows.size())
        return;
    const HistoryRow original = m_rows[row].row;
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
            m_rows.prepend(entryFor(copy));
            endInsertRows();
            emit countChanged();
        }
        emit duplicated(copy.number);
    });
}
