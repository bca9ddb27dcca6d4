#include "operator_commands.h"

#include "https_server.h"
#include "service_api.h"

#include <QCoreApplication>

#include <sys/resource.h>

namespace {

// Largest price accepted: far above any real one, and still exact as a JSON number.
constexpr qint64 maxRial = 1'000'000'000'000'000;

void print(QIODevice &device, const QString &text) {
    device.write(text.toUtf8());
    device.write("\n");
}

// Characters that reorder the text shown after them (embeddings, overrides, isolates) or
// break lines the way a newline does.
bool movesText(char16_t u) {
    return (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069) || u == 0x2028 ||
           u == 0x2029;
}

// Shows controls and reordering characters as \u{…}, and a line that starts like a message's
// header with its first dash escaped, so a message cannot pass for the start of another. Only a
// message's text may run over several lines: a line break in a name or an address is shown
// escaped too, so it cannot draw fields of its own.
QString escapedForTerminal(const QString &text, bool multiLine) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        const bool layout = multiLine && (u == u'\n' || u == u'\t');
        const bool control = (u < 0x20 && !layout) || (u >= 0x7f && u < 0xa0);
        const bool lineStart = i == 0 || text[i - 1] == u'\n';
        if (control || movesText(u) || (lineStart && QStringView(text).mid(i).startsWith(u"---")))
            shown += QStringLiteral("\\u{%1}").arg(u, 0, 16);
        else
            shown += text[i];
    }
    return shown;
}

// Each connection takes a descriptor, and the server may hold several per request slot.
void raiseOpenFileLimit(const ServiceLimits &limits) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    const rlim_t wanted = rlim_t(limits.maxConnections) * 4 + 256;
    if (limit.rlim_cur >= wanted)
        return;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
}

std::unique_ptr<ServiceStore> openStore(const ServiceConfig &config, QIODevice &err) {
    QString error;
    auto store = ServiceStore::open(config.database, &error);
    if (!store)
        print(err, QStringLiteral("tavlo-service: ") + error);
    return store;
}

} // namespace

std::optional<qint64> parseRial(const QString &text) {
    if (text.isEmpty() || text.size() > 19)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const qint64 value = text.toLongLong();
    if (value <= 0 || value > maxRial)
        return std::nullopt;
    return value;
}

QByteArray formatMessages(const QList<StoredMessage> &messages, bool forTerminal) {
    QString text;
    for (const StoredMessage &stored : messages) {
        const ContactMessage &m = stored.content;
        const auto show = [forTerminal](const QString &s, bool multiLine = false) {
            return forTerminal ? escapedForTerminal(s, multiLine) : s;
        };
        text += QStringLiteral("--- message %1, received %2\nname: %3\nemail: %4\nmessage:\n%5\n\n")
                    .arg(QString::number(stored.id), stored.receivedAt.toString(Qt::ISODateWithMs),
                         show(m.name), show(m.email), show(m.message, true));
    }
    return text.toUtf8();
}

int setPriceCommand(const ServiceConfig &config, const QStringList &arguments, QIODevice &out,
                    QIODevice &err) {
    const auto rial = arguments.size() == 1 ? parseRial(arguments.first()) : std::nullopt;
    if (!rial) {
        print(err, QStringLiteral("usage: tavlo-service set-price RIAL  (a whole number of Rial "
                                  "per gram of 18-karat gold, greater than 0)"));
        return 2;
    }
    const auto store = openStore(config, err);
    if (!store)
        return 1;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (!store->setPrice(*rial, now)) {
        print(err, QStringLiteral("tavlo-service: cannot store the price: ") + store->lastError());
        return 1;
    }
    print(out, QStringLiteral("price set: %1 Rial per gram of 18-karat gold at %2")
                   .arg(*rial)
                   .arg(now.toString(Qt::ISODate)));
    return 0;
}

int messagesCommand(const ServiceConfig &config, QIODevice &out, QIODevice &err, bool forTerminal) {
    const auto store = openStore(config, err);
    if (!store)
        return 1;
    const auto messages = store->messages();
    if (!messages) {
        print(err,
              QStringLiteral("tavlo-service: cannot read the messages: ") + store->lastError());
        return 1;
    }
    out.write(formatMessages(*messages, forTerminal));
    return 0;
}

int serveCommand(const ServiceConfig &config, const QByteArray &appKeyFromEnvironment,
                 QIODevice &out, QIODevice &err) {
    QString error;
    auto appKey = AppKey::load(config.appKeyFile, appKeyFromEnvironment, &error);
    const auto tls = appKey
                         ? HttpsServer::tlsFromFiles(config.certificateFile, config.keyFile, &error)
                         : std::nullopt;
    if (!appKey || !tls) {
        print(err, QStringLiteral("tavlo-service: ") + error);
        return 2;
    }
    const auto store = openStore(config, err);
    if (!store)
        return 1;
    if (!store->checkWritable()) {
        print(err, QStringLiteral("tavlo-service: the database cannot be written: ") +
                       store->lastError());
        return 1;
    }
    raiseOpenFileLimit(config.limits);
    ServiceApi api(*store, std::move(*appKey), config);
    HttpsServer server([&api](const HttpRequest &request,
                              const HttpResponder &responder) { api.handle(request, responder); },
                       config.limits);
    if (!server.listen(config.listenAddress, config.port, *tls, &error)) {
        print(err, QStringLiteral("tavlo-service: ") + error);
        return 1;
    }

    const QString host = config.listenAddress.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(config.listenAddress.toString())
                             : config.listenAddress.toString();
    print(
        out,
        QStringLiteral("tavlo-service: listening on https://%1:%2/").arg(host).arg(server.port()));
    out.waitForBytesWritten(-1);
    return QCoreApplication::exec();
}
