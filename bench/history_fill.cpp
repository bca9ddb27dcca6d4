// Fills a history with generated estimates (real estimate documents, as the estimate screen
// keeps them), the newest now, for looking at the history screen and for benchmarks.
//
//   history_fill FILE COUNT [MINUTES_APART]
#include "history/history_database.h"
#include "history_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: history_fill FILE COUNT [MINUTES_APART]\n");
        return 2;
    }
    const QString file = args.at(1);
    const int count = args.at(2).toInt();
    const qint64 apart = args.size() > 3 ? args.at(3).toLongLong() * 60 : 60;
    QDir().mkpath(QFileInfo(file).absolutePath());
    HistoryDatabase database(file);
    if (!database.open().canWrite()) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(file),
                     qPrintable(database.report().detail));
        return 1;
    }
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-apart * (count - 1));
    const QList<EstimateToSave> all = HistoryFixture::generated(count, start, 7, apart);
    for (qsizetype from = 0; from < all.size(); from += 5000) {
        const auto saved = database.saveAll(all.mid(from, 5000));
        if (!saved.ok()) {
            std::fprintf(stderr, "saving failed: %s\n", qPrintable(saved.detail));
            return 1;
        }
    }
    std::printf("%d estimates in %s\n", count, qPrintable(database.path()));
    return 0;
}
