#include "services/gold_api.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSslCertificate>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

// How long a price fetch takes when it is not the first: the first fetch of the process pays
// for the connection and the TLS handshake; the ones after it can reuse them.
//   bench_price_refetch HOST:PORT CA_FILE [fetches] [idle_ms]
// Fetches from the price service at HOST:PORT (trusting CA_FILE besides the system's
// authorities) one after the other, `idle_ms` apart, and prints the first fetch's time and the
// median, lowest and highest of the others.
int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s HOST:PORT CA_FILE [fetches] [idle_ms]\n", argv[0]);
        return 2;
    }
    QFile caFile(QString::fromLocal8Bit(argv[2]));
    if (!caFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
    const ServiceEndpoint endpoint{QString::fromLocal8Bit(argv[1]),
                                   QSslCertificate::fromData(caFile.readAll(), QSsl::Pem)};
    const int fetches = argc > 3 ? std::max(2, atoi(argv[3])) : 20;
    const int idleMs = argc > 4 ? std::max(0, atoi(argv[4])) : 0;

    GoldApi api(endpoint);
    std::vector<double> times;
    QElapsedTimer clock;
    bool failed = false;
    std::function<void()> next = [&] {
        clock.start();
        api.fetchGoldPrice(&app, [&](const GoldPriceResult &result) {
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (!result.price) {
                std::fprintf(stderr, "fetch failed: %s\n", qPrintable(result.error));
                failed = true;
                QCoreApplication::exit(1);
            } else if (int(times.size()) == fetches) {
                QCoreApplication::quit();
            } else {
                QTimer::singleShot(idleMs, &app, next);
            }
        });
    };
    QTimer::singleShot(0, &app, next);
    const int status = QCoreApplication::exec();
    if (failed || times.size() < 2)
        return status ? status : 1;

    std::vector<double> later(times.begin() + 1, times.end());
    std::sort(later.begin(), later.end());
    std::printf("first fetch %.1f ms; the %zu after it (%d ms apart): median %.1f ms, "
                "lowest %.1f, highest %.1f\n",
                times.front(), later.size(), idleMs, later[later.size() / 2], later.front(),
                later.back());
    return 0;
}
