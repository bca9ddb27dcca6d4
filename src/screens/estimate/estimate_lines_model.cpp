#include "screens/estimate/estimate_lines_model.h"

#include <QVariantMap>

namespace {
// Lines are told apart by what they are, not by their texts, which a line's place changes.
template <typename List>
bool sameLines(const List &a, qsizetype aFrom, const List &b, qsizetype bFrom, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i)
        if (!(a[aFrom + i].line == b[bFrom + i].line))
            return false;
    return true;
}
} // namespace

EstimateLinesModel::EstimateLinesModel(QObject *parent)
    : QAbstractListModel(parent) {}

void EstimateLinesModel::update(const Estimate &estimate, const PrintedEstimate &printed) {
    QList<Entry> next;
    next.reserve(estimate.lines().size());
    for (qsizetype i = 0; i < estimate.lines().size(); ++i)
        next.append({estimate.lines()[i], printed.lines.value(i)});

    const qsizetype before = _entries.size();
    const qsizetype after = next.size();
    // The first place where the lines differ.
    qsizetype first = 0;
    while (first < std::min(before, after) && _entries[first].line == next[first].line)
        ++first;

    if (after == before + 1 && sameLines(_entries, first, next, first + 1, before - first)) {
        beginInsertRows({}, int(first), int(first));
        _entries.insert(first, next[first]);
        endInsertRows();
    } else if (after + 1 == before && sameLines(_entries, first + 1, next, first, after - first)) {
        beginRemoveRows({}, int(first), int(first));
        _entries.removeAt(first);
        endRemoveRows();
    } else if (after != before) {
        beginResetModel();
        _entries = next;
        endResetModel();
        emit countChanged();
        return;
    }
    if (after != before)
        emit countChanged();
    // Whatever else changed in place: a line replaced or moved, numbers after an insertion or
    // a removal, texts in another currency.
    for (qsizetype i = 0; i < after; ++i) {
        if (_entries[i] == next[i])
            continue;
        _entries[i] = next[i];
        emit dataChanged(index(int(i)), index(int(i)));
    }
    // The first and the last line can move one way only.
    if (after != before) {
        for (const qsizetype i : {qsizetype(0), first - 1, first, after - 1})
            if (i >= 0 && i < after)
                emit dataChanged(index(int(i)), index(int(i)), {CanMoveUpRole, CanMoveDownRole});
    }
}

int EstimateLinesModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(_entries.size());
}

QVariant EstimateLinesModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = _entries[index.row()];
    const PrintedLine &line = entry.printed;
    const auto tip = [&line](const QString &action) {
        return action + QStringLiteral(" ردیف ") + line.number;
    };
    switch (role) {
    case HeadingRole:
        return line.heading();
    case KindRole:
        return line.kind;
    case IsOldGoldRole:
        return line.isOldGold;
    case RowsRole:
        return PrintedRow::toVariantList(line.rows);
    case TotalLabelRole:
        return line.total.label;
    case TotalValueRole:
        return line.total.value;
    case EditTipRole:
        return tip(QStringLiteral("ویرایش"));
    case RemoveTipRole:
        return tip(QStringLiteral("حذف"));
    case MoveUpTipRole:
        return tip(QStringLiteral("بالا بردن")) + QStringLiteral(" (Alt+↑)");
    case MoveDownTipRole:
        return tip(QStringLiteral("پایین بردن")) + QStringLiteral(" (Alt+↓)");
    case CanMoveUpRole:
        return index.row() > 0;
    case CanMoveDownRole:
        return index.row() + 1 < int(_entries.size());
    default:
        return {};
    }
}

QHash<int, QByteArray> EstimateLinesModel::roleNames() const {
    return {{HeadingRole, "heading"},       {KindRole, "kind"},
            {IsOldGoldRole, "isOldGold"},   {RowsRole, "rows"},
            {TotalLabelRole, "totalLabel"}, {TotalValueRole, "totalValue"},
            {EditTipRole, "editTip"},       {RemoveTipRole, "removeTip"},
            {MoveUpTipRole, "moveUpTip"},   {MoveDownTipRole, "moveDownTip"},
            {CanMoveUpRole, "canMoveUp"},   {CanMoveDownRole, "canMoveDown"}};
}
