#pragma once

#include "history/history_types.h"

#include <QByteArray>
#include <QTimeZone>

// The history as CSV for spreadsheet programs: UTF-8 with a byte-order mark (without it they
// read Persian as Latin-1), lines ending in CR LF, fields quoted where they must be. Amounts
// are in Rial with Latin digits and no grouping, so they stay numbers; dates come twice, as
// the Jalali date people read and as the local date and time in ISO 8601's
// "2024-03-19 23:59:00", which spreadsheets read as a date. The Jalali date and the phone
// (in Latin digits) start with a left-to-right mark: a spreadsheet that guesses types (as
// LibreOffice does with a Persian locale) would otherwise take 1402/12/29 for a day of the
// Gregorian year 1402, and a phone for a number without its leading zero or its "+".
namespace HistoryCsv {

// The byte-order mark and the header line.
QByteArray header();
// One estimate's line, its times in the given zone.
QByteArray line(const HistoryRow &row, const QTimeZone &zone);

// A field as written: quoted when it holds a comma, a quote, a line break or white space at
// either end, with quotes doubled; a text that a spreadsheet would run as a formula (one that
// starts with =, +, -, @ or a tab) is led by an apostrophe.
QByteArray textField(const QString &text);
// A text a spreadsheet must keep as text, led by the mark, then written as textField.
QByteArray forcedTextField(const QString &text);

} // namespace HistoryCsv
