#!/usr/bin/env bash
# Idle cost: the app's CPU use while it shows the calculator with the price service answering.
#   bench/idle.sh [seconds] [--xvfb]      (default 60 s, offscreen)
# Starts tavlo-service on loopback (scripts/dev-service.sh, with its own data folder and port),
# builds the app against it in build/idle, waits for the start-up to settle, then reads
# utime+stime from /proc/PID/stat over the interval and prints the share of one core.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
platform=offscreen
for arg in "$@"; do
    case $arg in
    --xvfb) platform=xcb ;;
    *) seconds=$arg ;;
    esac
done

build=build/idle
export XDG_DATA_HOME=$PWD/$build/service-data
export TAVLO_DEV_SERVICE_PORT=${TAVLO_DEV_SERVICE_PORT:-$((20000 + RANDOM % 20000))}
mkdir -p "$build" "$XDG_DATA_HOME"

scratch=$(mktemp -d)
app_pid=
xvfb_pid=
cleanup() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    scripts/dev-service.sh stop 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

eval "$(scripts/dev-service.sh)"
scripts/dev-service.sh set-price 450000000 >/dev/null
# The app's build sends the key that the service was given.
cp build/default/dev_app_key.txt "$build/dev_app_key.txt"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DTAVLO_BUILD_BENCH=OFF -DTAVLO_API_HOST="$TAVLO_API_HOST" -DTAVLO_WEB_HOST="$TAVLO_WEB_HOST" \
    -DTAVLO_EXTRA_CA_FILE="$TAVLO_EXTRA_CA_FILE" >/dev/null
cmake --build "$build" --target tavlo >&2

export HOME=$scratch XDG_CONFIG_HOME=$scratch XDG_CACHE_HOME=$scratch/cache
if [[ $platform == xcb ]]; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.1; done
    export DISPLAY=:$(head -n1 "$scratch/display") QT_QPA_PLATFORM=xcb
else
    export QT_QPA_PLATFORM=offscreen
fi
"$build/src/tavlo" 2>"$scratch/app.log" &
app_pid=$!

ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
# Past the start-up, the first price fetch and the content's fade-in.
sleep 5
grep -q "price" "$scratch/app.log" && sed 's/^/app: /' "$scratch/app.log" >&2
before=$(ticks)
sleep "$seconds"
after=$(ticks)
kill -0 "$app_pid" || { echo "the app ended early" >&2; exit 1; }
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v p="$platform" 'BEGIN {
    printf "idle CPU (%s): %.2f %% of one core over %d s (%d ticks of 1/%d s)\n", p, 100 * t / hz / s, s, t, hz }'
