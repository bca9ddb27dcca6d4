#include "utils/message_bar_queue.h"

MessageBarQueue::MessageBarQueue(QObject *parent)
    : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MessageBarQueue::advance);
}

void MessageBarQueue::show(const QString &text, MessageBarQueue::Kind kind) {
    if (m_phase == Phase::Idle)
        present({text, kind});
    else
        m_waiting.enqueue({text, kind});
}

void MessageBarQueue::setTimings(std::chrono::milliseconds display,
                                 std::chrono::milliseconds exit) {
    m_displayTime = display;
    m_exitTime = exit;
}

void MessageBarQueue::advance() {
    if (m_phase == Phase::Showing) {
        m_phase = Phase::Leaving;
        setShowing(false);
        m_timer.start(m_exitTime);
    } else if (!m_waiting.isEmpty()) {
        present(m_waiting.dequeue());
    } else {
        m_phase = Phase::Idle;
    }
}

void MessageBarQueue::present(const Bar &bar) {
    m_phase = Phase::Showing;
    if (m_text != bar.text || m_kind != bar.kind) {
        m_text = bar.text;
        m_kind = bar.kind;
        emit barChanged();
    }
    setShowing(true);
    m_timer.start(m_displayTime);
}

void MessageBarQueue::setShowing(bool showing) {
    if (m_showing == showing)
        return;
    m_showing = showing;
    emit showingChanged();
}
