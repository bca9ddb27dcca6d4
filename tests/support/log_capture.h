#pragma once

#include "platform/debug_log.h"

#include <QStringList>

// Collects the debug log's lines for as long as it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines;

private:
    DebugLog::Sink _previous;
};
