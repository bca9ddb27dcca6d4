#pragma once

#include <QObject>
#include <functional>

// The app's first frame. Work that would compete with it for the machine (opening the
// history, for one) waits until it is on screen. Where no first frame is awaited (tests,
// tools, benchmarks of the core) the work runs at once. UI thread only.
class FirstFrame {
public:
    // Start-up, before the window is made: a first frame is to come.
    static void expect();
    // The first frame is on screen: what waited for it runs now, in the order it was asked.
    static void shown();
    // Runs `work` now, or once the first frame is shown if `context` still exists then.
    static void whenShown(QObject *context, std::function<void()> work);
};
