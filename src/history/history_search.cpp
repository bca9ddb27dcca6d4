#include "history/history_search.h"

namespace {

QChar foldedChar(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'\u06F0' && u <= u'\u06F9')
        return QChar(u'0' + (u - u'\u06F0'));
    if (u >= u'\u0660' && u <= u'\u0669')
        return QChar(u'0' + (u - u'\u0660'));
    switch (u) {
    case u'\u064A': // Arabic yeh
    case u'\u0649': // alef maksura
        return QChar(u'\u06CC');
    case u'\u0643': // Arabic kaf
        return QChar(u'\u06A9');
    case u'\u0622': // alef with madda, often typed as a plain alef
    case u'\u0623':
    case u'\u0625':
    case u'\u0671':
        return QChar(u'\u0627');
    case u'\u06C0': // heh with yeh above
    case u'\u0629': // teh marbuta
        return QChar(u'\u0647');
    case u'\u0624':
        return QChar(u'\u0648');
    default:
        return c;
    }
}

bool dropped(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'\u064B' && u <= u'\u065F') || u == u'\u0670' || u == u'\u0640' ||
           (u >= u'\u200B' && u <= u'\u200F') || (u >= u'\u202A' && u <= u'\u202E') ||
           (u >= u'\u2066' && u <= u'\u2069') || u == u'\uFEFF';
}

} // namespace

namespace HistorySearch {

QString folded(const QString &text) {
    QString out;
    out.reserve(text.size());
    bool space = false;
    for (const QChar c : text.toCaseFolded()) {
        if (dropped(c))
            continue;
        if (c.isSpace()) {
            space = !out.isEmpty();
            continue;
        }
        if (space)
            out += u' ';
        space = false;
        out += foldedChar(c);
    }
    return out;
}

QString searchText(qint64 number, const EstimateSummary &summary) {
    QString phoneDigits;
    for (const QChar c : folded(summary.customerPhone)) {
        if (c.isDigit())
            phoneDigits += c;
    }
    return folded(QString::number(number) + u' ' + summary.customerName + u' ' +
                  summary.customerPhone + u' ' + phoneDigits + u' ' + summary.descriptions);
}

QStringList words(const QString &typed) {
    const QString text = folded(typed);
    return text.isEmpty() ? QStringList{} : text.split(u' ');
}

QString matchExpression(const QStringList &indexedWords) {
    QStringList phrases;
    for (QString word : indexedWords)
        phrases.append(u'"' + word.replace(u'"', QStringLiteral("\"\"")) + u'"');
    return phrases.join(u' ');
}

QString likePattern(const QString &word) {
    QString escaped;
    for (const QChar c : word) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

} // namespace HistorySearch
