#pragma once

#include "database_settings.h"
#include "protocol/price_limits.h"

#include <QHostAddress>
#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

// Limits on what one client may ask of the service.
struct ServiceLimits {
    // Requests per client address and rate window on each API endpoint; 0 switches it off.
    int priceRequestsPerWindow = 120;
    int contactRequestsPerWindow = 10;
    int rateWindowSeconds = 60;
    qint64 maxBodyBytes = 64 * 1024;
    // Requests under way at once; past it, 503 with Retry-After.
    int maxConnections = 512;
    int maxConnectionsPerAddress = 64;
    // A request must arrive whole, and an idle connection is closed, within this time.
    int requestTimeoutMs = 15000;
};

struct ServiceConfig {
    QHostAddress listenAddress = QHostAddress(QHostAddress::LocalHost);
    quint16 port = 8443;
    QString certificateFile;
    QString keyFile;
    DatabaseSettings database;
    QString appKeyFile;
    // A price older than this is not served.
    qint64 maxPriceAgeSeconds = PriceLimits::defaultMaxAgeSeconds;
    // A reverse proxy whose X-Forwarded-For names the client; without it, the peer address counts.
    QHostAddress trustedProxy;
    ServiceLimits limits;
};

// The command line: a command, its arguments and the configuration from options and environment.
struct CommandLine {
    QString command;
    QStringList arguments;
    ServiceConfig config;
    QString error;    // set when the command line cannot be used
    QString helpText; // set when help was asked for
};

// Options win over environment variables (TAVLO_SERVICE_*), which win over the defaults.
CommandLine parseCommandLine(const QStringList &arguments, const QProcessEnvironment &environment);
