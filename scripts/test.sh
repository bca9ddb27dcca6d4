#!/usr/bin/env bash
# Installs what is missing, builds Tavlo and runs the whole suite headless.
# With --asan the suite runs in the AddressSanitizer + UndefinedBehaviorSanitizer tree instead.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
[[ "${1:-}" == "--asan" ]] && preset=asan
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp}
ctest --preset "$preset"
