#include "views/message_bar_queue.h"

MessageBarQueue::MessageBarQueue(QObject *parent)
    : QObject(parent) {
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &MessageBarQueue::advance);
}

void MessageBarQueue::show(const QString &text, MessageBarQueue::Kind kind) {
    if (_phase == Phase::Idle)
        present({text, kind});
    else
        _waiting.enqueue({text, kind});
}

void MessageBarQueue::setTimings(std::chrono::milliseconds display,
                                 std::chrono::milliseconds exit) {
    _displayTime = display;
    _exitTime = exit;
}

void MessageBarQueue::advance() {
    if (_phase == Phase::Showing) {
        _phase = Phase::Leaving;
        setShowing(false);
        _timer.start(_exitTime);
    } else if (!_waiting.isEmpty()) {
        present(_waiting.dequeue());
    } else {
        _phase = Phase::Idle;
    }
}

void MessageBarQueue::present(const Bar &bar) {
    _phase = Phase::Showing;
    if (_text != bar.text || _kind != bar.kind) {
        _text = bar.text;
        _kind = bar.kind;
        emit barChanged();
    }
    setShowing(true);
    _timer.start(_displayTime);
}

void MessageBarQueue::setShowing(bool showing) {
    if (_showing == showing)
        return;
    _showing = showing;
    emit showingChanged();
}
