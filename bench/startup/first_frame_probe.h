#pragma once

class QQuickWindow;

// For the start-up benchmark only: when TAVLO_QUIT_AFTER_FIRST_FRAME=1, the first frame shown
// by `window` prints one line to standard output:
//   first-frame monotonic_ns=<CLOCK_MONOTONIC> cpu_us=<process CPU time> pss_kb=<Pss or -1>
//   rss_peak_kb=<VmHWM>
// and quits the application. With TAVLO_PROBE_SETTLE_MS=<ms> as well, it waits that long after
// the first frame, prints a second line with the same fields headed "settled", and quits then:
// what the app holds once its start-up work after the first frame is done.
// The launcher subtracts its own start time from the monotonic stamp. Without the variable
// this does nothing.
void installFirstFrameProbe(QQuickWindow *window);
