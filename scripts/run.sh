#!/usr/bin/env bash
# Installs what is missing, builds Tavlo and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display: starting under xvfb-run" >&2
    exec xvfb-run -a -s "-screen 0 1280x1024x24" build/default/src/tavlo "$@"
fi
exec build/default/src/tavlo "$@"
