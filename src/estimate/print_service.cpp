#include "estimate/print_service.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

namespace {
struct Run {
    bool finished = false; // exited by itself, with status 0
    QString out;
    QString error;
};

// Runs `tool` with `arguments` as a child of `context` and answers once with what it said.
// The tools' own messages are parsed, so they run in the C locale.
void run(const QString &tool, const QStringList &arguments, QObject *context,
         std::chrono::milliseconds deadline, std::function<void(const Run &)> done) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        QTimer::singleShot(0, context, [tool, done = std::move(done)] {
            done({false, {}, tool + QStringLiteral(" is not installed")});
        });
        return;
    }
    auto *process = new QProcess(context);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process->setProcessEnvironment(environment);
    process->setProgram(program);
    process->setArguments(arguments);

    auto answered = std::make_shared<bool>(false);
    auto timedOut = std::make_shared<bool>(false);
    auto finish = [process, answered, done = std::move(done)](const Run &result) {
        if (*answered)
            return;
        *answered = true;
        done(result);
        process->deleteLater();
    };
    auto *timer = new QTimer(process);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, process, [process, timedOut] {
        *timedOut = true;
        process->kill();
    });
    QObject::connect(process, &QProcess::finished, context,
                     [process, timedOut, tool, finish](int code, QProcess::ExitStatus status) {
                         Run result;
                         result.out = QString::fromLocal8Bit(process->readAllStandardOutput());
                         result.finished = status == QProcess::NormalExit && code == 0;
                         if (*timedOut)
                             result.error = tool + QStringLiteral(" did not answer in time");
                         else if (!result.finished)
                             result.error =
                                 QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
                         if (!result.finished && result.error.isEmpty())
                             result.error = tool + QStringLiteral(" failed");
                         finish(result);
                     });
    QObject::connect(process, &QProcess::errorOccurred, context,
                     [process, finish](QProcess::ProcessError error) {
                         // Only a start that failed has no finished() to follow.
                         if (error == QProcess::FailedToStart)
                             finish({false, {}, process->errorString()});
                     });
    process->start();
    timer->start(deadline);
}
} // namespace

PrintService::PrintService(QObject *parent)
    : QObject(parent) {}

bool PrintService::available() {
    return !QStandardPaths::findExecutable(QStringLiteral("lp")).isEmpty();
}

void PrintService::listPrinters(QObject *context,
                                std::function<void(const PrinterList &)> done) const {
    run(QStringLiteral("lpstat"), {QStringLiteral("-d"), QStringLiteral("-e")}, context, _deadline,
        [done = std::move(done)](const Run &result) {
            static const QRegularExpression defaultLine(
                QStringLiteral("^system default destination: (\\S+)$"));
            PrinterList list;
            // lpstat fails when CUPS has no printer, having printed what it knew.
            for (const QString &line : result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QString trimmed = line.trimmed();
                if (const QRegularExpressionMatch match = defaultLine.match(trimmed);
                    match.hasMatch())
                    list.defaultPrinter = match.captured(1);
                else if (!trimmed.contains(QLatin1Char(' ')))
                    list.printers.append(trimmed);
            }
            done(list);
        });
}

void PrintService::print(const QString &file, const QString &printer, QObject *context,
                         std::function<void(const PrintResult &)> done) const {
    QStringList arguments;
    if (!printer.isEmpty())
        arguments << QStringLiteral("-d") << printer;
    // The file after "--", so a name that starts with "-" is never read as an option.
    arguments << QStringLiteral("--") << file;
    run(QStringLiteral("lp"), arguments, context, _deadline,
        [done = std::move(done)](const Run &result) {
            static const QRegularExpression request(QStringLiteral("request id is (\\S+)"));
            PrintResult printed;
            printed.sent = result.finished;
            printed.error = result.error;
            if (result.finished)
                printed.job = request.match(result.out).captured(1);
            done(printed);
        });
}
