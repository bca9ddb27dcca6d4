#include "log_capture.h"

LogCapture::LogCapture()
    : _previous(DebugLog::setSink([this](const QString &line) { lines << line; })) {}

LogCapture::~LogCapture() {
    DebugLog::setSink(std::move(_previous));
}
