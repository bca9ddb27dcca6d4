#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

// Jalali (Solar Hijri) days as the history's date filter takes and offers them: dates as
// people type them, and the ranges of days a filter picks at one press (a week from Saturday
// to Friday, a Jalali month, a Jalali year). Days are local days of a time zone.
class JalaliDate {
public:
    // Both days included.
    struct Days {
        QDate first;
        QDate last;
        bool operator==(const Days &) const = default;
    };

    // A date typed as "1403/1/15" or "۱۴۰۳/۰۱/۱۵" (Persian, Arabic-Indic or Latin digits; any
    // of / - . between the parts, spaces around them), or none when the text is no such day.
    static std::optional<QDate> parse(const QString &typed);
    // "۱۴۰۵/۱۰/۱۳": zero-padded, Persian digits, as a date field shows it.
    static QString text(const QDate &date);

    static Days week(const QDate &day);
    static Days month(const QDate &day);
    static Days year(const QDate &day);

    // Where a range of local days starts and where it stops: the start of the day after its
    // last, so a time on the last day, up to its final millisecond, lies inside.
    static QDateTime startOf(const QDate &day, const QTimeZone &zone);
    static QDateTime endOf(const QDate &lastDay, const QTimeZone &zone);
};
