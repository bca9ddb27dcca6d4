#include "platform/first_frame.h"

#include <QList>
#include <QPointer>

namespace {
struct Waiting {
    QPointer<QObject> context;
    std::function<void()> work;
};

struct State {
    bool awaited = false;
    QList<Waiting> waiting;
};

State &state() {
    static State s;
    return s;
}
} // namespace

void FirstFrame::expect() {
    state().awaited = true;
}

void FirstFrame::shown() {
    State &s = state();
    s.awaited = false;
    // Work may ask for more work as it runs; that runs at once.
    const QList<Waiting> waiting = std::exchange(s.waiting, {});
    for (const Waiting &w : waiting) {
        if (w.context)
            w.work();
    }
}

void FirstFrame::whenShown(QObject *context, std::function<void()> work) {
    State &s = state();
    if (!s.awaited) {
        work();
        return;
    }
    s.waiting.append({context, std::move(work)});
}
