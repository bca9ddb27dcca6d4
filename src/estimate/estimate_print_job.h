#pragma once

#include "estimate/page_document.h"
#include "estimate/print_service.h"
#include "estimate/printed_estimate.h"

#include <QObject>
#include <QString>
#include <functional>

// Prints an estimate: the chosen layout is written as a PDF into a folder of its own in the
// app's cache folder (the system's temporary folder where there is none), named as the save
// dialog would name it so the printer's queue shows which estimate it is, and sent through
// PrintService to `printer` (empty: the default printer). The call answers once, never before
// it returns, on the UI thread and only while `context` lives: a destroyed context drops the
// answer and stops lp. The PDF is removed before the answer, or when the answer is dropped.
class EstimatePrintJob {
public:
    static void print(const PrintedEstimate &printed, PageFormat format, const QString &printer,
                      QObject *context, std::function<void(const PrintResult &)> done);
};
