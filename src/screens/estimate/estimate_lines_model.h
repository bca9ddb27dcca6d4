#pragma once

#include "estimate/estimate.h"
#include "estimate/printed_estimate.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The estimate's lines as the screen shows them, one row each, with the texts of the printed
// page: the heading, the kind, the rows (label and value) and the line's amount. A change of
// the estimate is told as the rows inserted, removed or changed, so a line's view (and the
// keyboard on it) stays with the line.
class EstimateLinesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the estimate screen's state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        HeadingRole = Qt::UserRole + 1, // "۱. انگشتر (طلای نو)"
        KindRole,                       // "طلای نو" or "طلای کهنه"
        IsOldGoldRole,
        RowsRole,       // each {label, value}
        TotalLabelRole, // "جمع" or "ارزش"
        TotalValueRole,
        // The tooltips (and screen readers' names) of the line's actions, which name the line.
        EditTipRole,
        RemoveTipRole,
        MoveUpTipRole,
        MoveDownTipRole,
        CanMoveUpRole,
        CanMoveDownRole,
    };

    explicit EstimateLinesModel(QObject *parent = nullptr);

    // The estimate's lines as printed on its page.
    void update(const Estimate &estimate, const PrintedEstimate &printed);
    int count() const { return int(_entries.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Entry {
        EstimateLine line;
        PrintedLine printed;
        bool operator==(const Entry &) const = default;
    };

    QList<Entry> _entries;
};
