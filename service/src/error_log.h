#pragma once

#include <QString>

// Writes an error line to stderr, at most one line per kind every 10 seconds: a failure that
// repeats on every request shows up once, with how often it happened in between.
void logError(const char *kind, const QString &text);
