#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <variant>

// A printed page as blocks of text, right to left, with no drawing in it: the layouts (an A5
// sheet, a receipt roll) decide sizes, spacing and colours. Header-only data, so the renderer
// that is loaded on first use shares it without linking the app's code.

// The heading of the page: a large title, the lines under it (a date, an address…) and an
// optional logo at the far side, with a rule beneath.
struct PageTitle {
    QString text;
    QStringList lines;
    QImage logo;
};

// A label at the right and its value at the left, with a thin rule under each.
struct PageRow {
    QString label;
    QString value;
};

struct PageRows {
    QList<PageRow> rows;
    // On a sheet, rows side by side in this many columns, filled line by line from the right;
    // a receipt always has one.
    int columns = 1;
};

struct PageColumn {
    QString heading;
    qreal width = 1;     // a share of the table's width
    bool figure = false; // a number or an amount, set towards the left edge
};

// Lines of several columns, the first column at the right. On an A5 sheet a table split over
// pages repeats its headings; a receipt sets each line as the first cell over the others'
// heading and value.
struct PageTable {
    QList<PageColumn> columns;
    QList<QStringList> rows;
};

// Rows that lead to a total, the total set large in a tinted box, and an optional line under
// it (the amount in words).
struct PageTotals {
    QList<PageRow> rows;
    PageRow total;
    QString detail;
    // On a sheet, the box beside the rows (at the left) rather than under them.
    bool beside = false;
};

struct PageParagraph {
    QString text;
};

// A box with a title and a text, in the warning colours; a title alone is a one-line notice.
struct PageWarning {
    QString title;
    QString text;
};

// A section's title in the body.
struct PageHeading {
    QString text;
};

// One priced item of a list, kept on one sheet: its heading, what it was priced from, the parts
// of its amount and its total. On a sheet the total stands in the heading's band with the parts'
// figures in line under it, the facts beside them at the right; on a receipt all go one under
// the other, the total last.
struct PageEntry {
    QString heading;
    QList<PageRow> facts;
    QList<PageRow> amounts; // what the total adds up; may be empty
    PageRow total;
};

// A small centred line.
struct PageFooter {
    QString text;
};

using PageBlock = std::variant<PageTitle, PageRows, PageTable, PageTotals, PageParagraph,
                               PageWarning, PageFooter, PageHeading, PageEntry>;

struct PageDocument {
    QString title;           // the file's title
    QList<PageBlock> header; // at the top of every sheet (once on a receipt)
    QList<PageBlock> body;   // flows over as many sheets as it needs
    QList<PageBlock> foot;   // at the foot of the last sheet (after the body on a receipt)
    // What each sheet says of its place, e.g. "صفحه ۱ از ۲"; empty text or no function: nothing.
    std::function<QString(int page, int pages)> pageLabel;
};

// The sizes a document is laid out for.
enum class PageFormat {
    A5,        // 148 × 210 mm sheets
    Receipt80, // an 80 mm roll, as tall as the content
    Receipt58, // a 58 mm roll, as tall as the content
};
