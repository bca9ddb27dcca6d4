#pragma once

#include "estimate/estimate.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The estimate being made for the customer at the counter. One for the whole run of the app,
// so it stays while screens come and go: the calculator adds to it, the estimate screen edits,
// prints and clears it, the navigation shows its line count.
//
// Once kept in the history the estimate carries the history's number. A kept estimate is never
// changed: any edit after that makes it a new estimate, without a number, and the session
// remembers which number it was changed from.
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
    bool isKept() const { return _estimate.number().has_value(); }
    // The number of the kept estimate this one was made from by an edit; none otherwise.
    const std::optional<qint64> &changedFrom() const { return _changedFrom; }
    QString lineCountText() const;
    QString lineCountDescription() const;

    // Each edit applies whole or changes nothing, and says which (see Estimate).
    Estimate::Edit addNewPiece(const NewPieceInputs &inputs);
    Estimate::Edit addOldGold(const OldGoldInputs &inputs);
    Estimate::Edit replaceWithNewPiece(qsizetype index, const NewPieceInputs &inputs);
    Estimate::Edit replaceWithOldGold(qsizetype index, const OldGoldInputs &inputs);
    // Puts a line back at `index` (0 … lineCount), priced again from its inputs.
    Estimate::Edit insertLine(qsizetype index, const EstimateLine &line);
    Q_INVOKABLE bool removeLine(int index);
    Q_INVOKABLE bool moveLine(int from, int to);
    void setCustomer(const Customer &customer);
    void setCurrency(Currency currency);
    void setShowsMesghal(bool shows);
    // The history kept the estimate as `kept`: this estimate with the number, the time and the
    // shop it was stored and printed with. False, and nothing changes, when the estimate is no
    // longer the one that was sent (it was edited meanwhile) or is kept already.
    bool setKept(const Estimate &kept);
    // A new, empty estimate for the next customer, in the same currency and units.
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
    void edited();

    Estimate _estimate;
    std::optional<qint64> _changedFrom;
    GoldPrice _marketPrice;
};
