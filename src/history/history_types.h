#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// What the history keeps of an estimate besides its document: the columns the list shows,
// searches and filters on. Money is in whole Rial; a negative amount due is owed to the
// customer (their old gold is worth more than what they buy).
struct EstimateSummary {
    QString customerName;
    QString customerPhone;
    QString descriptions; // the lines' descriptions, one text, for search
    qint64 totalRial = 0;
    qint64 dueRial = 0;
    bool operator==(const EstimateSummary &) const = default;
};

// An estimate to save: its document (the estimate's own JSON, UTF-8, kept as it is) and its
// summary. The created time is the one printed on its page; an invalid time means "now".
struct EstimateToSave {
    QByteArray document;
    EstimateSummary summary;
    QDateTime createdAt;
};

// What a save reserved: the estimate's number (never given twice on this installation) and the
// time stored with it.
struct SavedEstimate {
    qint64 number = 0;
    QDateTime createdAt;
};

// One row of the list.
struct HistoryRow {
    qint64 number = 0;
    QDateTime createdAt; // UTC
    EstimateSummary summary;
};

// A stored estimate, to reopen as it was.
struct StoredEstimate {
    HistoryRow row;
    QByteArray document;
};

// Which estimates a page lists: newest first, those matching every word of the search text
// (customer name, phone, number or description, substrings), created within [from, to).
// A page continues after the number of the last row already shown.
struct HistoryQuery {
    QString search;
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    std::optional<qint64> before; // only numbers below this
    int limit = 100;
};

// The outcome of opening the history, or of a recovery later: what the user is told once
// (a short Persian text for a banner), and what the store can do now.
struct HistoryReport {
    enum class Kind {
        Opened,        // nothing to say
        Created,       // a new, empty history (first use)
        MovedAside,    // the file was unreadable: kept beside under a new name, a fresh one made
        FutureVersion, // made by a newer Tavlo: left untouched, the app works without history
        Locked,        // another program holds it locked: no history for now, tried again later
        ReadOnly,      // it can be read but not written: the list works, saving does not
        Unavailable,   // it could not be opened at all: the app works without history
    };
    Kind kind = Kind::Opened;
    QString message; // empty for Opened and Created
    QString detail;  // what went wrong, in English, for diagnosis; never shown
    QString movedTo; // for MovedAside: where the unreadable file now lies

    bool canRead() const {
        return kind != Kind::FutureVersion && kind != Kind::Locked && kind != Kind::Unavailable;
    }
    bool canWrite() const { return canRead() && kind != Kind::ReadOnly; }
};

// The answer of one request: the value, or the Persian text to show and an English detail.
template <typename T> struct HistoryResult {
    std::optional<T> value;
    QString error;
    QString detail;
    bool ok() const { return value.has_value(); }

    static HistoryResult failure(QString error, QString detail = {}) {
        return {std::nullopt, std::move(error), std::move(detail)};
    }
};

// A request that answers nothing but whether it worked.
struct Success {};
using HistoryStatus = HistoryResult<Success>;
