#pragma once

#include "estimate/estimate.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The estimate being made for the customer at the counter. One for the whole run of the app,
// so it stays while screens come and go: the calculator adds to it, the estimate screen edits,
// prints and clears it, the navigation shows its line count.
class EstimateSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int lineCount READ lineCount NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    // The count as the navigation shows it beside the estimate ("۳"; empty with no line), and as
    // screen readers hear it ("۳ قلم").
    Q_PROPERTY(QString lineCountText READ lineCountText NOTIFY changed)
    Q_PROPERTY(QString lineCountDescription READ lineCountDescription NOTIFY changed)

public:
    explicit EstimateSession(QObject *parent = nullptr);

    const Estimate &estimate() const { return _estimate; }
    int lineCount() const { return int(_estimate.lines().size()); }
    bool isEmpty() const { return _estimate.isEmpty(); }
    QString lineCountText() const;
    QString lineCountDescription() const;

    // Each edit applies whole or changes nothing, and says which (see Estimate).
    Estimate::Edit addNewPiece(const NewPieceInputs &inputs);
    Estimate::Edit addOldGold(const OldGoldInputs &inputs);
    Estimate::Edit replaceWithNewPiece(qsizetype index, const NewPieceInputs &inputs);
    Estimate::Edit replaceWithOldGold(qsizetype index, const OldGoldInputs &inputs);
    Q_INVOKABLE bool removeLine(int index);
    Q_INVOKABLE bool moveLine(int from, int to);
    void setCustomer(const Customer &customer);
    void setCurrency(Currency currency);
    // Once an estimate has been handed out (printed, saved, copied) it keeps its number.
    void setNumber(qint64 number, const QDateTime &createdAt);
    // A new, empty estimate for the next customer.
    Q_INVOKABLE void clear();

    // The last live 18-karat price the calculator received, for old gold entered on the
    // estimate; invalid until one arrives.
    const GoldPrice &marketPrice() const { return _marketPrice; }
    void setMarketPrice(const GoldPrice &price);

signals:
    void changed();
    // A line was added at the end by the calculator or the estimate screen.
    void lineAdded(int index);
    void marketPriceChanged();

private:
    Estimate::Edit apply(Estimate::Edit edit);

    Estimate _estimate;
    GoldPrice _marketPrice;
};
