// The history screen's list over 100,000 estimates, through the screen's own state and its list
// model: opening the history until its first page is in the model, one search keystroke until
// its rows are in, one more page as the list scrolls, and one estimate opened until its page is
// ready. Each is timed from the UI thread's request to the result (median and worst over
// repeated runs), and the longest the UI thread went without running its event loop meanwhile
// is reported beside it.
//
//   bench_history [--db FILE] [--runs N]
//
// FILE (default: tavlo-bench-history.sqlite in the temporary folder) is made once with 100,000
// generated estimates and reused by later runs.
#include "estimate/number_text.h"
#include "estimate/price_time_text.h"
#include "history/history_list_model.h"
#include "history/history_search.h"
#include "history/history_store.h"
#include "history_fixture.h"
#include "screens/history/history_screen_state.h"
#include "utils/persian_helper.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int estimateCount = 100'000;

// The longest gap between two turns of the UI thread's event loop while it runs.
class StallWatch {
public:
    StallWatch() {
        _timer.setInterval(1);
        _timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            _longest = std::max(_longest, _since.nsecsElapsed());
            _since.restart();
        });
    }
    void start() {
        _longest = 0;
        _since.start();
        _timer.start();
    }
    double stopMs() {
        _timer.stop();
        return std::max(_longest, _since.nsecsElapsed()) / 1e6;
    }

private:
    QTimer _timer;
    QElapsedTimer _since;
    qint64 _longest = 0;
};

struct Figures {
    QList<double> times;
    QList<double> stalls;
};

void print(const char *name, Figures figures) {
    std::sort(figures.times.begin(), figures.times.end());
    std::sort(figures.stalls.begin(), figures.stalls.end());
    const auto median = [](const QList<double> &sorted) { return sorted[sorted.size() / 2]; };
    std::printf("%-34s median %7.2f ms  worst %7.2f ms  (n=%lld)   UI stall median %5.2f ms  "
                "worst %5.2f ms\n",
                name, median(figures.times), figures.times.last(), qint64(figures.times.size()),
                median(figures.stalls), figures.stalls.last());
    std::fflush(stdout);
}

// Runs `request` and waits for the model's next page; returns the time it took.
double timed(HistoryListModel &model, StallWatch &watch, Figures *figures,
             const std::function<void()> &request) {
    QEventLoop loop;
    QObject::connect(&model, &HistoryListModel::pageLoaded, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, [&loop] {
        std::fprintf(stderr, "no answer within a minute\n");
        loop.exit(1);
    });
    QElapsedTimer clock;
    watch.start();
    clock.start();
    request();
    if (loop.exec() != 0)
        std::exit(1);
    const double ms = clock.nsecsElapsed() / 1e6;
    figures->times.append(ms);
    figures->stalls.append(watch.stopMs());
    return ms;
}

// Makes (or finds) a history of 100,000 estimates over three years.
bool prepare(const QString &file) {
    HistoryDatabase database(file);
    if (!database.open().canWrite()) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(file),
                     qPrintable(database.report().detail));
        return false;
    }
    HistoryQuery last;
    last.limit = 1;
    const auto newest = database.page(last);
    const qint64 have = newest.ok() && !newest.value->isEmpty() ? newest.value->first().number : 0;
    if (have >= estimateCount)
        return true;
    std::printf("generating %d estimates in %s …\n", estimateCount, qPrintable(file));
    std::fflush(stdout);
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-3 * 365);
    const QList<EstimateToSave> all = HistoryFixture::generated(estimateCount, start);
    for (qsizetype from = have; from < all.size(); from += 5000) {
        const auto saved = database.saveAll(all.mid(from, 5000));
        if (!saved.ok()) {
            std::fprintf(stderr, "generating failed: %s\n", qPrintable(saved.detail));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({u"db"_qs, u"The history file to use (made when missing)."_qs, u"file"_qs,
                      QDir::temp().filePath(u"tavlo-bench-history.sqlite"_qs)});
    parser.addOption({u"runs"_qs, u"Repetitions of each measurement."_qs, u"n"_qs, u"15"_qs});
    parser.addHelpOption();
    parser.process(app);
    const QString file = parser.value(u"db"_qs);
    const int runs = std::max(3, parser.value(u"runs"_qs).toInt());
    if (!prepare(file))
        return 1;
    std::printf("history: %d estimates, %.1f MiB\n", estimateCount,
                QFileInfo(file).size() / (1024.0 * 1024.0));

    StallWatch watch;

    // Opening: a new store and screen state each time (a new connection, the checks of
    // opening, the first page), as when the history screen is first shown.
    Figures opening;
    for (int run = 0; run < runs; ++run) {
        HistoryStore store(file);
        HistoryScreenState screen;
        screen.setStore(&store);
        timed(*screen.model(), watch, &opening, [&screen] { screen.model()->fetchMore({}); });
    }
    print("open, first page shown", opening);

    HistoryStore store(file);
    HistoryScreenState screen;
    screen.setStore(&store);
    HistoryListModel &model = *screen.model();
    Figures ignored;
    timed(model, watch, &ignored, [&model] { model.fetchMore({}); });

    // Search: texts typed one character at a time; each keystroke that changes the words
    // waits for its rows. The last is a word nothing holds, so its two-letter keystroke scans
    // the whole history (words under three letters cannot use the trigram index).
    const QList<QPair<const char *, QString>> typings{
        {"search keystroke, a name", u"علی رضایی"_qs},
        {"search keystroke, a phone", u"0912345"_qs},
        {"search keystroke, a description", u"گوشواره"_qs},
        {"search keystroke, nothing matches", u"زخمی"_qs},
    };
    Figures allKeystrokes;
    for (const auto &[name, text] : typings) {
        Figures figures;
        for (int run = 0; run < std::max(3, runs / 3); ++run) {
            for (qsizetype length = 1; length <= text.size(); ++length) {
                const QString typed = text.left(length);
                if (HistorySearch::words(typed) == HistorySearch::words(model.searchText()))
                    continue;
                timed(model, watch, &figures, [&] { screen.setSearchText(typed); });
            }
            timed(model, watch, &ignored, [&] { screen.setSearchText({}); });
        }
        print(name, figures);
        allKeystrokes.times += figures.times;
        allKeystrokes.stalls += figures.stalls;
    }
    print("search keystroke, all of the above", allKeystrokes);

    // Scrolling: the next page of 100 as the list reaches its end, down to 3,000 rows.
    const auto scroll = [&](const char *name) {
        Figures figures;
        while (model.canFetchMore({}) && model.rowCount() < 3000)
            timed(model, watch, &figures, [&] { model.fetchMore({}); });
        print(name, figures);
    };
    scroll("scroll one page, whole history");

    // The UI thread's own share of a page: the texts of 100 rows, as the model makes them.
    Figures texts;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        for (int row = 0; row < 100; ++row) {
            const QDateTime local =
                QDateTime::currentDateTimeUtc().addSecs(-row * 3600).toTimeZone(zone);
            const QString shown = PersianHelper::toPersian(QString::number(100000 - row)) +
                                  PriceTimeText::jalaliDateText(local.date()) +
                                  PriceTimeText::clockText(local.time()) +
                                  moneyText(131240000.0 + row, false) +
                                  moneyText(46666667.0, false);
            Q_UNUSED(shown);
        }
        texts.times.append(clock.nsecsElapsed() / 1e6);
        texts.stalls.append(texts.times.last());
    }
    print("texts of one page (UI thread)", texts);
    // One estimate opened: its document read, checked and made into its page.
    Figures opened;
    for (int run = 0; run < runs; ++run) {
        QEventLoop loop;
        const auto connection =
            QObject::connect(&screen, &HistoryScreenState::openedChanged, &loop, [&loop, &screen] {
                if (screen.hasOpened())
                    loop.quit();
            });
        screen.closeOpened();
        QElapsedTimer clock;
        watch.start();
        clock.start();
        screen.open(run * 97 % model.rowCount());
        loop.exec();
        opened.times.append(clock.nsecsElapsed() / 1e6);
        opened.stalls.append(watch.stopMs());
        QObject::disconnect(connection);
    }
    print("open one estimate's page", opened);

    timed(model, watch, &ignored, [&] { screen.setSearchText(u"رضا"_qs); });
    scroll("scroll one page, searching \"رضا\"");
    return 0;
}
