#pragma once

#include "estimate/estimate_lines.h"
#include "estimate/money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class EstimateDocument;

// The shop as it is printed at the top of its estimates.
struct ShopDetails {
    QString name;
    QString address;
    QString phone;
    QString logoPath; // a file in the app's data; empty for none

    bool operator==(const ShopDetails &) const = default;
};

struct Customer {
    QString name; // both optional
    QString phone;

    bool operator==(const Customer &) const = default;
};

// What an estimate adds up to, in whole units of one currency; every figure is a sum of the
// printed line figures in that currency.
struct EstimateTotals {
    Currency currency = Currency::Rial;
    qint64 newPieces = 0; // the new pieces' totals, tax included
    qint64 tax = 0;       // the new pieces' taxes (part of newPieces)
    qint64 oldGold = 0;   // the old gold's values

    // What the customer pays: the new pieces less the old gold. Below zero the shop pays the
    // customer.
    qint64 due() const { return newPieces - oldGold; }
    bool customerPays() const { return due() >= 0; }
    bool operator==(const EstimateTotals &) const = default;
};

// The estimate a jeweller makes for one customer: new pieces sold and old gold taken, in the
// order entered, with the shop and the customer as printed. A value type: the screen that
// edits it and the store that keeps it each hold a copy.
class Estimate {
public:
    // The largest total of new pieces, or of old gold, an estimate takes: the amount in words
    // names up to this.
    static constexpr qint64 maxAmountRial = 1'000'000'000'000'000; // 10^15

    enum class Edit {
        Done,
        InvalidLine, // the inputs cannot be priced (see the lines' accepts())
        OverLimit,   // a total would pass maxAmountRial
        NoSuchLine,
    };

    const QList<EstimateLine> &lines() const { return _lines; }
    bool isEmpty() const { return _lines.isEmpty(); }
    qsizetype newPieceCount() const;
    qsizetype oldGoldCount() const;

    // Lines are priced when added or replaced. Each edit either applies whole or changes
    // nothing.
    Edit addNewPiece(const NewPieceInputs &inputs) { return insertNewPiece(_lines.size(), inputs); }
    Edit addOldGold(const OldGoldInputs &inputs) { return insertOldGold(_lines.size(), inputs); }
    // Index 0 … lines().size().
    Edit insertNewPiece(qsizetype index, const NewPieceInputs &inputs);
    Edit insertOldGold(qsizetype index, const OldGoldInputs &inputs);
    // Replaces the line at the index, of either kind, by one of the given kind.
    Edit replaceWithNewPiece(qsizetype index, const NewPieceInputs &inputs);
    Edit replaceWithOldGold(qsizetype index, const OldGoldInputs &inputs);
    Edit removeLine(qsizetype index);
    // Takes the line at `from` out and puts it at `to`, as QList::move.
    Edit moveLine(qsizetype from, qsizetype to);

    // Given by the store when it first keeps the estimate; none before.
    const std::optional<qint64> &number() const { return _number; }
    void setNumber(std::optional<qint64> number) { _number = number; }
    const QDateTime &createdAt() const { return _createdAt; }
    void setCreatedAt(const QDateTime &when) { _createdAt = when; }
    const Customer &customer() const { return _customer; }
    void setCustomer(const Customer &customer) { _customer = customer; }
    const ShopDetails &shop() const { return _shop; }
    void setShop(const ShopDetails &shop) { _shop = shop; }
    Currency currency() const { return _currency; }
    void setCurrency(Currency currency) { _currency = currency; }
    // Weights are printed in mesghal beside grams; a choice of the page like its currency, so a
    // reopened estimate prints as it did.
    bool showsMesghal() const { return _showsMesghal; }
    void setShowsMesghal(bool shows) { _showsMesghal = shows; }

    // In the display currency, or in another.
    EstimateTotals totals() const { return totals(_currency); }
    EstimateTotals totals(Currency currency) const;

    bool operator==(const Estimate &) const = default;

private:
    friend class EstimateDocument;

    Edit put(qsizetype index, EstimateLine line, bool replace);

    QList<EstimateLine> _lines;
    std::optional<qint64> _number;
    QDateTime _createdAt;
    Customer _customer;
    ShopDetails _shop;
    Currency _currency = Currency::Rial;
    bool _showsMesghal = false;
};
