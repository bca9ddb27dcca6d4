#!/usr/bin/env bash
# A working day in a minute (see day_in_a_minute.cpp): starts tavlo-service on loopback
# (scripts/dev-service.sh, its own data folder and port) and one Xvfb, runs the day against
# them and prints memory every 100 steps, the growth after the warm-up and the idle CPU.
#   bench/day/run.sh
# Needs the default build tree with the service (cmake --build --preset default).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${TAVLO_BUILD_DIR:-build/default}
program=$build/bench/bench_day_in_a_minute
[[ -x $program ]] || { echo "missing $program: build the default preset first" >&2; exit 1; }

scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    XDG_DATA_HOME=$scratch/service scripts/dev-service.sh stop 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# A refresh every 40 ms is far above what one address may ask for in a day.
export TAVLO_SERVICE_PRICE_RATE_LIMIT=0
export TAVLO_DEV_SERVICE_PORT=${TAVLO_DEV_SERVICE_PORT:-$((20000 + RANDOM % 20000))}
eval "$(XDG_DATA_HOME=$scratch/service scripts/dev-service.sh)"
XDG_DATA_HOME=$scratch/service scripts/dev-service.sh set-price 450000000 >/dev/null

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.1; done

HOME=$scratch XDG_CONFIG_HOME=$scratch XDG_CACHE_HOME=$scratch/cache \
    XDG_DATA_HOME=$scratch/data DISPLAY=:$(head -n1 "$scratch/display") QT_QPA_PLATFORM=xcb \
    TAVLO_BENCH_API_HOST=$TAVLO_API_HOST TAVLO_BENCH_CA_FILE=$TAVLO_EXTRA_CA_FILE \
    ${TAVLO_BENCH_WRAPPER:-} "$program" 2>"$scratch/app.log" || { tail -n 20 "$scratch/app.log" >&2; exit 1; }
grep -v "successfully retrieved" "$scratch/app.log" | sort | uniq -c | sed 's/^/app: /' >&2
