// Another process on a history, as a second copy of the app would be:
//   history_child save FILE [COUNT]   saves estimates (COUNT, or until killed), four under way at
//                                     once, and prints "NUMBER TAG" as each save is reported
//   history_child probe FILE          opens it and prints what it found: the report's kind, the
//                                     estimates listed, and whether a save worked
#include "history/history_store.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace {

int save(const QString &file, int count) {
    HistoryStore store(file);
    QObject context;
    int started = 0;
    int finished = 0;
    std::function<void()> next = [&] {
        if (count > 0 && started >= count)
            return;
        const QString tag = u"%1-%2"_qs.arg(::getpid()).arg(++started);
        EstimateToSave estimate;
        estimate.document = (u"{\"format\":1,\"tag\":\""_qs + tag + u"\"}"_qs).toUtf8();
        estimate.summary = {u"مشتری %1"_qs.arg(tag), u"0912"_qs, u"انگشتر"_qs, 1000, 1000};
        store.save(&context, estimate, [&, tag](const HistoryResult<SavedEstimate> &result) {
            if (!result.ok()) {
                std::fprintf(stderr, "save failed: %s\n", qPrintable(result.detail));
                QCoreApplication::exit(2);
                return;
            }
            std::printf("%lld %s\n", result.value->number, qPrintable(tag));
            std::fflush(stdout);
            if (++finished == count)
                QCoreApplication::quit();
            next();
        });
    };
    for (int i = 0; i < 4; ++i)
        next();
    return QCoreApplication::exec();
}

int probe(const QString &file) {
    HistoryDatabase database(file);
    const HistoryReport report = database.open();
    const auto page = database.page({});
    const bool saved = database.save({"{}", {}, {}}).ok();
    std::printf("%d %lld %d\n", int(report.kind), page.ok() ? qint64(page.value->size()) : -1,
                saved ? 1 : 0);
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 3 && arguments[1] == u"save"_qs)
        return save(arguments[2], arguments.size() > 3 ? arguments[3].toInt() : 0);
    if (arguments.size() == 3 && arguments[1] == u"probe"_qs)
        return probe(arguments[2]);
    std::fprintf(stderr, "usage: history_child save FILE [COUNT] | probe FILE\n");
    return 64;
}
