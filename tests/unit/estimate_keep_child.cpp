// An estimate kept the way the estimate screen keeps it, in a process of its own:
//   estimate_keep_child FILE TAG   keeps an estimate for the customer TAG in the history FILE
//                                  through the outputs' state; once the state reports it kept,
//                                  prints "NUMBER DOCUMENT" (the document stored, in base64)
//                                  and waits to be killed
//   estimate_keep_child - TAG      the same in the app's own history, then quits
#include "estimate/estimate_document.h"
#include "estimate_fixtures.h"
#include "history/history_store.h"
#include "memory_settings_store.h"
#include "screens/estimate/estimate_output_state.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <cstdio>
#include <optional>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: estimate_keep_child FILE TAG\n");
        return 64;
    }
    auto store = std::make_shared<MemorySettingsStore>();
    store->values.insert(QStringLiteral("shop_name"), QStringLiteral("طلای نمونه"));
    const bool own = arguments[1] == QLatin1String("-");
    std::optional<HistoryStore> history;
    EstimateOutputState output;
    output.setSettingsStore(store);
    if (!own) {
        history.emplace(arguments[1]);
        output.setHistoryStore(&*history);
    }
    output.setClock(
        PriceTimeText([] { return QDateTime::currentDateTime(); }, QTimeZone("Asia/Tehran")));
    Estimate estimate =
        estimateOf(Currency::Toman, workedPiece(QStringLiteral("انگشتر")), oldGoldOf(3.217, 10e6));
    estimate.setCustomer({arguments[2], QStringLiteral("0912 123 4567")});
    output.setEstimate(estimate);
    QObject::connect(&output, &EstimateOutputState::bannerRequested, &output,
                     [&output, own](const QString &, BannerQueue::Kind kind) {
                         if (kind != BannerQueue::Kind::Success)
                             QCoreApplication::exit(2);
                         Estimate kept = output.estimate();
                         const qint64 number = kept.number().value_or(-1);
                         kept.setNumber(std::nullopt);
                         std::printf("%lld %s\n", number,
                                     EstimateDocument::toJson(kept).toBase64().constData());
                         std::fflush(stdout);
                         if (own)
                             QCoreApplication::quit();
                     });
    output.keep();
    return QCoreApplication::exec();
}
