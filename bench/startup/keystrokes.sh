#!/usr/bin/env bash
# Keystroke latency under one Xvfb (see keystroke_latency.cpp).
#   bench/startup/keystrokes.sh [keys]        (default 1000)
set -euo pipefail
cd "$(dirname "$0")/../.."
program=${TAVLO_BUILD_DIR:-build/default}/bench/bench_keystroke_latency
[[ -x $program ]] || { echo "missing $program: build the default preset first" >&2; exit 1; }
scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.1; done
HOME=$scratch XDG_CONFIG_HOME=$scratch XDG_CACHE_HOME=$scratch/cache XDG_DATA_HOME=$scratch/data \
    DISPLAY=:$(head -n1 "$scratch/display") QT_QPA_PLATFORM=xcb "$program" "${1:-1000}" 2>"$scratch/app.log" ||
    { tail -n 20 "$scratch/app.log" >&2; exit 1; }
