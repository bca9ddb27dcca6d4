#pragma once

#include "estimate/estimate.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QVariantList>

// One row of a printed estimate: a label and its value, "label: value" when written out.
struct PrintedRow {
    QString label;
    QString value;

    QString text() const { return label + QStringLiteral(": ") + value; }
    // As a view takes rows: each {label, value}.
    static QVariantList toVariantList(const QList<PrintedRow> &rows);
    bool operator==(const PrintedRow &) const = default;
};

// One line of the estimate as printed.
struct PrintedLine {
    QString number; // "۱": its place on the page
    QString title;  // the description, or the kind when there is none
    QString kind;   // "طلای نو" or "طلای کهنه"
    bool isOldGold = false;
    // Weight, purity and price, then the parts of the line's amount.
    QList<PrintedRow> rows;
    // The line's amount: "جمع" of a new piece (the sum of its parts above), "ارزش" of old gold.
    PrintedRow total;

    // "۱. انگشتر (طلای نو)"; the kind alone when there is no description.
    QString heading() const;
    bool operator==(const PrintedLine &) const = default;
};

struct PrintOptions {
    // Weights in mesghal beside grams, as well as where the estimate itself asks for them.
    bool showMesghal = false;
    QTimeZone zone = QTimeZone::systemTimeZone();
    QDateTime printedAt; // invalid: the page has no print time
};

// Every text of an estimate's page and of its copy, in the estimate's display currency with
// Persian digits, so that the screen, the PDF and the receipt only place them. Every money
// figure on it is a whole figure of that currency, and every total is the sum of the figures
// it adds up.
struct PrintedEstimate {
    QString title; // "برآورد قیمت طلا"
    QString shopName;
    QString shopAddress;
    QString shopPhone;
    QString logoPath;
    // The estimate's number, its date and time, the customer's name and phone; each only when
    // there is one.
    QList<PrintedRow> details;
    QList<PrintedLine> lines;
    // The new pieces' total and their tax (when there are new pieces), the old gold's value
    // (when there is old gold).
    QList<PrintedRow> totals;
    // "مبلغ قابل پرداخت" when the customer pays, "مبلغ قابل پرداخت به مشتری" when the shop
    // does; the amount without a sign.
    PrintedRow due;
    bool customerPays = true;
    // The amount due in words with its unit: "یکصد و سی و یک میلیون و دویست و چهل هزار ریال".
    QString amountInWords;
    QString notice; // "برآورد قیمت؛ فاکتور رسمی نیست"
    // "زمان چاپ: …" when a print time is given; empty otherwise.
    QString printedAt;

    static PrintedEstimate of(const Estimate &estimate, const PrintOptions &options = {});

    // The copy: every text in page order, one a line, each led by a right-to-left mark
    // (U+200F) so it stays right to left when pasted; sections apart by an empty line.
    QString plainText() const;

    // The texts the page is built from.
    static QString weightText(double grams, bool showMesghal);
    static QString percentText(double percent);
    static QString dateTimeText(const QDateTime &when, const QTimeZone &zone);
    static QString dueLabel(bool customerPays);
    // "نرخ هر گرم طلای ۱۸ عیار": the price row's label names the purity the price is quoted at.
    static QString priceLabel(const GoldPrice &price);
    // The price with where it came from and, from the market, when it was set:
    // "۱۰,۰۰۰,۰۰۰ ریال، قیمت بازار ۱۴۰۴/۰۹/۲۴ ساعت ۱۴:۰۰".
    static QString priceText(const GoldPrice &price, Currency currency, const QTimeZone &zone);
};
