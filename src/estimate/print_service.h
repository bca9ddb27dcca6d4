#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

// The printers CUPS knows, by name.
struct PrinterList {
    QStringList printers;
    QString defaultPrinter; // empty when none is set
};

struct PrintResult {
    bool sent = false;
    QString job;   // CUPS' request id ("Office-7") when sent
    QString error; // what lp or lpstat said, or why they did not run, when not sent
};

// Sends a PDF to a printer through CUPS' command-line tools (lp, lpstat), run directly with
// argument lists, never through a shell. Every call answers once, on the UI thread, only
// while `context` lives; the tool runs as a child of `context`, so a destroyed context
// drops the answer and stops the tool.
class PrintService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDeadline{30000};

    explicit PrintService(QObject *parent = nullptr);

    // Whether lp is on the PATH: printing is offered only where it is.
    static bool available();

    // The printers (lpstat -e) and the default one (lpstat -d); an empty list where lpstat is
    // missing or CUPS has no printer.
    void listPrinters(QObject *context, std::function<void(const PrinterList &)> done) const;

    // Prints `file` on `printer`, or on the default printer when `printer` is empty.
    void print(const QString &file, const QString &printer, QObject *context,
               std::function<void(const PrintResult &)> done) const;

    // A tool that has not finished by then is stopped and the call fails.
    void setDeadline(std::chrono::milliseconds deadline) { _deadline = deadline; }
    std::chrono::milliseconds deadline() const { return _deadline; }

private:
    std::chrono::milliseconds _deadline = defaultDeadline;
};
