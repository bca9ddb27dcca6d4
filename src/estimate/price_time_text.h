#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <chrono>
#include <functional>
#include <optional>

// The line under the live prices that says when the market price was set, and when that line
// next needs redrawing. The clock and the time zone are given, so "today" and "stale" are
// decided the same way in tests as on the user's machine.
class PriceTimeText {
public:
    using Clock = std::function<QDateTime()>;

    // A price older than this is stale (exactly this old is not).
    static constexpr std::chrono::minutes staleAfter{60};

    struct Line {
        QString text; // empty for an invalid time
        bool stale = false;
        bool operator==(const Line &) const = default;
    };

    // The system clock and the system time zone.
    PriceTimeText();
    PriceTimeText(Clock now, QTimeZone zone);

    // The clock's time, in the time zone.
    QDateTime now() const;
    Line line(const QDateTime &updatedAt) const;
    // The line for a page or a copy, read later and elsewhere: always with its date.
    QString datedLine(const QDateTime &updatedAt) const;
    // The moment the line for this time next changes, or none when it never will again.
    std::optional<QDateTime> nextChange(const QDateTime &updatedAt) const;
    // Milliseconds from now to nextChange(), for a single-shot timer; -1 when it never changes.
    qint64 msecsToNextChange(const QDateTime &updatedAt) const;

    // The same, for a given "now".
    static Line lineAt(const QDateTime &updatedAt, const QDateTime &now, const QTimeZone &zone);
    static QString datedLineAt(const QDateTime &updatedAt, const QDateTime &now,
                               const QTimeZone &zone);
    // The first moment after `now` at which the line may differ (it turns stale, or the day
    // changes), rounded up to a whole minute so wake-ups stay at most one a minute and
    // line up with the clock the user sees.
    static std::optional<QDateTime> nextChangeAt(const QDateTime &updatedAt, const QDateTime &now,
                                                 const QTimeZone &zone);

    // "۱۴۰۵/۰۹/۲۴": the Jalali date, zero-padded, Persian digits.
    static QString jalaliDateText(const QDate &date);
    // "۱۴:۳۲": the 24-hour time, zero-padded, Persian digits.
    static QString clockText(const QTime &time);

private:
    Clock _now;
    QTimeZone _zone;
};
