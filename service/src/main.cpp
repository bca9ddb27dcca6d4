#include "operator_commands.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavlo-service"));

    QFile out;
    QFile err;
    out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);

    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const CommandLine commandLine = parseCommandLine(QCoreApplication::arguments(), environment);
    if (!commandLine.helpText.isEmpty()) {
        out.write(commandLine.helpText.toUtf8());
        return 0;
    }
    if (!commandLine.error.isEmpty()) {
        err.write(
            QStringLiteral("tavlo-service: %1 (see --help)\n").arg(commandLine.error).toUtf8());
        return 2;
    }
    const ServiceConfig &config = commandLine.config;
    if (commandLine.command == u"serve" && commandLine.arguments.isEmpty())
        return serveCommand(config, qgetenv("TAVLO_SERVICE_APP_KEY"), out, err);
    if (commandLine.command == u"set-price")
        return setPriceCommand(config, commandLine.arguments, out, err);
    if (commandLine.command == u"messages" && commandLine.arguments.isEmpty())
        return messagesCommand(config, out, err, isatty(STDOUT_FILENO) != 0);
    err.write("tavlo-service: unknown command or extra arguments (see --help)\n");
    return 2;
}
