#pragma once

#include "service_config.h"
#include "service_store.h"

#include <QIODevice>

#include <optional>

// A price typed by the operator: a whole number of Rial, greater than 0.
std::optional<qint64> parseRial(const QString &text);

// The stored messages as an operator reads them; with forTerminal, control characters that
// could drive the terminal are shown as escapes instead of being written raw.
QByteArray formatMessages(const QList<StoredMessage> &messages, bool forTerminal);

// The commands; each returns the process's exit code and prints to out and err.
int setPriceCommand(const ServiceConfig &config, const QStringList &arguments, QIODevice &out,
                    QIODevice &err);
int messagesCommand(const ServiceConfig &config, QIODevice &out, QIODevice &err, bool forTerminal);
// Runs the service until the process is stopped.
int serveCommand(const ServiceConfig &config, const QByteArray &appKeyFromEnvironment,
                 QIODevice &out, QIODevice &err);
