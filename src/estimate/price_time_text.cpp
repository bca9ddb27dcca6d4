#include "estimate/price_time_text.h"

#include "utils/persian_helper.h"

#include <QCalendar>

namespace {
// "به‌روزرسانی" holds a zero-width non-joiner (U+200C) between its two words.
const QString prefix = QStringLiteral("به\u200Cروزرسانی قیمت: ");
const QString hourWord = QStringLiteral("ساعت ");
const QString staleSuffix = QStringLiteral(" (بیش از یک ساعت پیش)");

constexpr qint64 minuteMs = 60 * 1000;
constexpr qint64 staleMs = std::chrono::milliseconds(PriceTimeText::staleAfter).count();

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool isStale(const QDateTime &updatedAt, const QDateTime &now) {
    return updatedAt.msecsTo(now) > staleMs;
}

// Up to the next whole minute since the epoch (a whole minute in every zone in use today).
qint64 ceilToMinute(qint64 ms) {
    const qint64 rest = ms % minuteMs;
    return rest == 0 ? ms : ms + (rest > 0 ? minuteMs - rest : -rest);
}
} // namespace

PriceTimeText::PriceTimeText()
    : PriceTimeText([] { return QDateTime::currentDateTimeUtc(); }, QTimeZone::systemTimeZone()) {}

PriceTimeText::PriceTimeText(Clock now, QTimeZone zone)
    : _now(std::move(now))
    , _zone(std::move(zone)) {}

QDateTime PriceTimeText::now() const {
    return _now().toTimeZone(_zone);
}

PriceTimeText::Line PriceTimeText::line(const QDateTime &updatedAt) const {
    return lineAt(updatedAt, _now(), _zone);
}

QString PriceTimeText::datedLine(const QDateTime &updatedAt) const {
    return datedLineAt(updatedAt, _now(), _zone);
}

std::optional<QDateTime> PriceTimeText::nextChange(const QDateTime &updatedAt) const {
    return nextChangeAt(updatedAt, _now(), _zone);
}

qint64 PriceTimeText::msecsToNextChange(const QDateTime &updatedAt) const {
    const QDateTime now = _now();
    const auto next = nextChangeAt(updatedAt, now, _zone);
    return next ? now.msecsTo(*next) : -1;
}

PriceTimeText::Line PriceTimeText::lineAt(const QDateTime &updatedAt, const QDateTime &now,
                                          const QTimeZone &zone) {
    if (!updatedAt.isValid())
        return {};
    const QDateTime local = updatedAt.toTimeZone(zone);
    QString text = prefix;
    if (local.date() != now.toTimeZone(zone).date())
        text += jalaliDateText(local.date()) + QLatin1Char(' ');
    text += hourWord + clockText(local.time());
    const bool stale = isStale(updatedAt, now);
    if (stale)
        text += staleSuffix;
    return {text, stale};
}

QString PriceTimeText::datedLineAt(const QDateTime &updatedAt, const QDateTime &now,
                                   const QTimeZone &zone) {
    if (!updatedAt.isValid())
        return {};
    const QDateTime local = updatedAt.toTimeZone(zone);
    QString text = prefix + jalaliDateText(local.date()) + QLatin1Char(' ') + hourWord +
                   clockText(local.time());
    if (isStale(updatedAt, now))
        text += staleSuffix;
    return text;
}

std::optional<QDateTime> PriceTimeText::nextChangeAt(const QDateTime &updatedAt,
                                                     const QDateTime &now, const QTimeZone &zone) {
    if (!updatedAt.isValid() || !now.isValid())
        return std::nullopt;
    std::optional<qint64> next;
    const auto consider = [&next](qint64 ms) { next = next ? std::min(*next, ms) : ms; };
    if (!isStale(updatedAt, now))
        consider(updatedAt.toMSecsSinceEpoch() + staleMs + 1);
    // At midnight a time of today gains its date, and one of a later day may become today.
    const QDate today = now.toTimeZone(zone).date();
    if (updatedAt.toTimeZone(zone).date() >= today)
        consider(today.addDays(1).startOfDay(zone).toMSecsSinceEpoch());
    if (!next)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ceilToMinute(*next), zone);
}

QString PriceTimeText::jalaliDateText(const QDate &date) {
    const QCalendar::YearMonthDay parts = QCalendar(QCalendar::System::Jalali).partsFromDate(date);
    return PersianHelper::toPersian(QString::number(parts.year) + QLatin1Char('/') +
                                    twoDigits(parts.month) + QLatin1Char('/') +
                                    twoDigits(parts.day));
}

QString PriceTimeText::clockText(const QTime &time) {
    return PersianHelper::toPersian(twoDigits(time.hour()) + QLatin1Char(':') +
                                    twoDigits(time.minute()));
}
