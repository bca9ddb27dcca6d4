#pragma once

class QQuickWindow;

// For the start-up benchmark only: when TAVLO_QUIT_AFTER_FIRST_FRAME=1, the first frame shown
// by `window` prints one line to standard output and quits the application:
//   first-frame monotonic_ns=<CLOCK_MONOTONIC> cpu_us=<process CPU time> pss_kb=<Pss or -1>
//   rss_peak_kb=<VmHWM>
// The launcher subtracts its own start time from the monotonic stamp. Without the variable
// this does nothing.
void installFirstFrameProbe(QQuickWindow *window);
