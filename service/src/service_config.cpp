#include "service_config.h"

#include <QCommandLineParser>

#include <limits>

namespace {

struct Setting {
    QString option;
    QString environment;
    QString valueName;
    QString description;
};

const QList<Setting> &settings() {
    static const QList<Setting> list{
        {"listen", "TAVLO_SERVICE_LISTEN", "address", "Address to listen on (127.0.0.1)."},
        {"port", "TAVLO_SERVICE_PORT", "port", "TCP port to listen on (8443)."},
        {"cert", "TAVLO_SERVICE_CERT", "file", "PEM certificate (chain) of the server."},
        {"key", "TAVLO_SERVICE_KEY", "file", "PEM private key of the server."},
        {"database", "TAVLO_SERVICE_DATABASE", "path|conninfo",
         "SQLite file, or a PostgreSQL connection string such as \"host=… dbname=…\"."},
        {"app-key-file", "TAVLO_SERVICE_APP_KEY_FILE", "file",
         "File holding the app key (else TAVLO_SERVICE_APP_KEY)."},
        {"max-price-age", "TAVLO_SERVICE_MAX_PRICE_AGE", "seconds",
         "Oldest price that is still served (86400)."},
        {"price-rate-limit", "TAVLO_SERVICE_PRICE_RATE_LIMIT", "count",
         "Price requests per client and window, 0 for none (120)."},
        {"contact-rate-limit", "TAVLO_SERVICE_CONTACT_RATE_LIMIT", "count",
         "Contact messages per client and window, 0 for none (10)."},
        {"rate-window", "TAVLO_SERVICE_RATE_WINDOW", "seconds", "Length of a rate window (60)."},
        {"max-body", "TAVLO_SERVICE_MAX_BODY", "bytes", "Largest request body (65536)."},
        {"max-connections", "TAVLO_SERVICE_MAX_CONNECTIONS", "count",
         "Most requests under way at once, more are answered 503 (512)."},
        {"max-connections-per-address", "TAVLO_SERVICE_MAX_CONNECTIONS_PER_ADDRESS", "count",
         "Most connections open at once from one client address (64)."},
        {"trusted-proxy", "TAVLO_SERVICE_TRUSTED_PROXY", "address",
         "Reverse proxy whose X-Forwarded-For header names the client (none)."},
    };
    return list;
}

class Reader {
public:
    Reader(const QCommandLineParser &parser, const QProcessEnvironment &environment)
        : _parser(parser)
        , _environment(environment) {}

    std::optional<QString> text(const QString &option) const {
        if (_parser.isSet(option))
            return _parser.value(option);
        for (const Setting &setting : settings()) {
            if (setting.option == option && _environment.contains(setting.environment))
                return _environment.value(setting.environment);
        }
        return std::nullopt;
    }

    // Reads a whole number in [minimum, maximum] into target, or records an error.
    template <typename T>
    void number(const QString &option, T &target, qint64 minimum, qint64 maximum) {
        const auto value = text(option);
        if (!value)
            return;
        bool ok = false;
        const qint64 number = value->trimmed().toLongLong(&ok);
        if (!ok || number < minimum || number > maximum) {
            error = QStringLiteral("--%1 must be a whole number from %2 to %3")
                        .arg(option)
                        .arg(minimum)
                        .arg(maximum);
            return;
        }
        target = static_cast<T>(number);
    }

    QString error;

private:
    const QCommandLineParser &_parser;
    const QProcessEnvironment &_environment;
};

} // namespace

CommandLine parseCommandLine(const QStringList &arguments, const QProcessEnvironment &environment) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Tavlo's web service.\n\n"
        "Commands:\n"
        "  serve             run the HTTPS service\n"
        "  set-price RIAL    record today's price of one gram of 18-karat gold, in Rial\n"
        "  messages          print the stored contact messages"));
    const QCommandLineOption help = parser.addHelpOption();
    for (const Setting &setting : settings()) {
        parser.addOption(QCommandLineOption(
            setting.option,
            setting.description + QStringLiteral(" Environment: %1.").arg(setting.environment),
            setting.valueName));
    }
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("serve, set-price or messages"));

    CommandLine result;
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    if (parser.isSet(help)) {
        result.helpText = parser.helpText();
        return result;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        result.error = QStringLiteral("no command given: serve, set-price or messages");
        return result;
    }
    result.command = positional.first();
    result.arguments = positional.mid(1);

    Reader reader(parser, environment);
    ServiceConfig &config = result.config;
    if (const auto listen = reader.text(QStringLiteral("listen"))) {
        if (!config.listenAddress.setAddress(listen->trimmed()))
            reader.error = QStringLiteral("--listen must be an IP address");
    }
    reader.number(QStringLiteral("port"), config.port, 0, 65535);
    config.certificateFile = reader.text(QStringLiteral("cert")).value_or(QString());
    config.keyFile = reader.text(QStringLiteral("key")).value_or(QString());
    config.database = DatabaseSettings::fromText(
        reader.text(QStringLiteral("database")).value_or(DatabaseSettings::defaultSqlitePath()));
    config.appKeyFile = reader.text(QStringLiteral("app-key-file")).value_or(QString());
    constexpr qint64 intMax = std::numeric_limits<int>::max();
    reader.number(QStringLiteral("max-price-age"), config.maxPriceAgeSeconds, 1, intMax);
    ServiceLimits &limits = config.limits;
    reader.number(QStringLiteral("price-rate-limit"), limits.priceRequestsPerWindow, 0, intMax);
    reader.number(QStringLiteral("contact-rate-limit"), limits.contactRequestsPerWindow, 0, intMax);
    reader.number(QStringLiteral("rate-window"), limits.rateWindowSeconds, 1, 24 * 60 * 60);
    reader.number(QStringLiteral("max-body"), limits.maxBodyBytes, 1024, 16 * 1024 * 1024);
    reader.number(QStringLiteral("max-connections"), limits.maxConnections, 1, 100000);
    reader.number(QStringLiteral("max-connections-per-address"), limits.maxConnectionsPerAddress, 1,
                  100000);
    if (const auto proxy = reader.text(QStringLiteral("trusted-proxy"))) {
        if (!config.trustedProxy.setAddress(proxy->trimmed()))
            reader.error = QStringLiteral("--trusted-proxy must be an IP address");
    }
    if (config.database.location.isEmpty())
        reader.error = QStringLiteral("--database must not be empty");
    result.error = reader.error;
    return result;
}
