#include "log_capture.h"

LogCapture::LogCapture()
    : m_previous(DebugLog::setSink([this](const QString &line) { lines << line; })) {}

LogCapture::~LogCapture() {
    DebugLog::setSink(std::move(m_previous));
}
