#include "history/history_csv.h"

#include <QCalendar>
#include <QStringList>

namespace {

const QByteArray separator = ",";
const QByteArray lineEnd = "\r\n";

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// "1403/01/15 14:32", Latin digits so that a spreadsheet can sort and split it.
QString jalaliText(const QDateTime &local) {
    const QCalendar::YearMonthDay parts =
        QCalendar(QCalendar::System::Jalali).partsFromDate(local.date());
    return QString::number(parts.year) + u'/' + twoDigits(parts.month) + u'/' +
           twoDigits(parts.day) + u' ' + twoDigits(local.time().hour()) + u':' +
           twoDigits(local.time().minute());
}

// Persian and Arabic-Indic digits as Latin ones; everything else as it was typed.
QString latinDigits(QString text) {
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= u'\u06F0' && u <= u'\u06F9')
            c = QChar(u'0' + (u - u'\u06F0'));
        else if (u >= u'\u0660' && u <= u'\u0669')
            c = QChar(u'0' + (u - u'\u0660'));
    }
    return text;
}

} // namespace

namespace HistoryCsv {

QByteArray header() {
    const QStringList titles{
        QStringLiteral("شماره"),
        QStringLiteral("تاریخ (شمسی)"),
        QStringLiteral("تاریخ میلادی (ISO 8601)"),
        QStringLiteral("مشتری"),
        QStringLiteral("تلفن"),
        QStringLiteral("شرح"),
        QStringLiteral("جمع کل (ریال)"),
        QStringLiteral("قابل پرداخت (ریال)"),
    };
    QByteArray out = "\xEF\xBB\xBF";
    for (qsizetype i = 0; i < titles.size(); ++i) {
        if (i > 0)
            out += separator;
        out += textField(titles[i]);
    }
    return out + lineEnd;
}

QByteArray line(const HistoryRow &row, const QTimeZone &zone) {
    const QDateTime local = row.createdAt.toTimeZone(zone);
    const EstimateSummary &s = row.summary;
    return QByteArray::number(row.number) + separator + forcedTextField(jalaliText(local)) +
           separator + textField(local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) +
           separator + textField(s.customerName) + separator +
           forcedTextField(latinDigits(s.customerPhone)) + separator + textField(s.descriptions) +
           separator + QByteArray::number(s.totalRial) + separator + QByteArray::number(s.dueRial) +
           lineEnd;
}

QByteArray textField(const QString &text) {
    QString value = text;
    if (!value.isEmpty() && QStringView(u"=+-@\t\r").contains(value.front()))
        value.prepend(u'\'');
    const bool quoted = value.contains(u',') || value.contains(u'"') || value.contains(u'\n') ||
                        value.contains(u'\r') ||
                        (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!quoted)
        return value.toUtf8();
    return '"' + value.replace(u'"', QStringLiteral("\"\"")).toUtf8() + '"';
}

QByteArray forcedTextField(const QString &text) {
    return text.isEmpty() ? QByteArray() : textField(QChar(0x200E) + text);
}

} // namespace HistoryCsv
