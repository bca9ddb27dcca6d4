#pragma once

#include <QString>

// The names of the calculator's fields and results, and the units of its fields, which its
// screen shows and its estimate writes out beside the values.
namespace FormLabels {
inline QString price() {
    return QStringLiteral("فی طلا");
}
inline QString weight() {
    return QStringLiteral("وزن طلا");
}
inline QString purity() {
    return QStringLiteral("عیار (خلوص طلا)");
}
inline QString profit() {
    return QStringLiteral("درصد تکفروشی");
}
inline QString tax() {
    return QStringLiteral("مالیات");
}
inline QString laborPerGram() {
    return QStringLiteral("اجرت هر گرم");
}
inline QString taxPerGram() {
    return QStringLiteral("مالیات ۱ گرم");
}
inline QString totalWithoutTax() {
    return QStringLiteral("ارزش کل بدون مالیات");
}
inline QString totalTax() {
    return QStringLiteral("کل مالیات");
}
inline QString totalWithTax() {
    return QStringLiteral("ارزش کل با مالیات");
}
inline QString gramUnit() {
    return QStringLiteral("گرم");
}
inline QString percentUnit() {
    return QStringLiteral("%");
}
} // namespace FormLabels
