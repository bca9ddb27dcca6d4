#include "history/jalali_date.h"

#include "estimate/price_time_text.h"
#include "history/history_search.h"

#include <QCalendar>
#include <QRegularExpression>

namespace {
const QCalendar &jalali() {
    static const QCalendar calendar(QCalendar::System::Jalali);
    return calendar;
}
} // namespace

std::optional<QDate> JalaliDate::parse(const QString &typed) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,4})\\s*[/.-]\\s*(\\d{1,2})\\s*[/.-]\\s*(\\d{1,2})\\s*$"));
    // The search's folding reads every digit set as Latin digits.
    const QRegularExpressionMatch match = pattern.match(HistorySearch::folded(typed));
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date = jalali().dateFromParts(match.captured(1).toInt(), match.captured(2).toInt(),
                                              match.captured(3).toInt());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QString JalaliDate::text(const QDate &date) {
    return PriceTimeText::jalaliDateText(date);
}

JalaliDate::Days JalaliDate::week(const QDate &day) {
    // Qt counts Monday as 1 … Sunday as 7; a Persian week starts on Saturday (6).
    const int sinceSaturday = (day.dayOfWeek() + 1) % 7;
    const QDate saturday = day.addDays(-sinceSaturday);
    return {saturday, saturday.addDays(6)};
}

JalaliDate::Days JalaliDate::month(const QDate &day) {
    const QCalendar::YearMonthDay parts = jalali().partsFromDate(day);
    return {jalali().dateFromParts(parts.year, parts.month, 1),
            jalali().dateFromParts(parts.year, parts.month,
                                   jalali().daysInMonth(parts.month, parts.year))};
}

JalaliDate::Days JalaliDate::year(const QDate &day) {
    const int y = jalali().partsFromDate(day).year;
    return {jalali().dateFromParts(y, 1, 1), jalali().dateFromParts(y + 1, 1, 1).addDays(-1)};
}

QDateTime JalaliDate::startOf(const QDate &day, const QTimeZone &zone) {
    return day.startOfDay(zone);
}

QDateTime JalaliDate::endOf(const QDate &lastDay, const QTimeZone &zone) {
    return lastDay.addDays(1).startOfDay(zone);
}
