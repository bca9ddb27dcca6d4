#!/usr/bin/env bash
# Installs what is missing, builds Tavlo and the product's service, starts the service on
# loopback (scripts/dev-service.sh) and then the app against it.
# TAVLO_NO_SERVICE=1 starts the app alone, with the build settings as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
if [[ -z "${TAVLO_NO_SERVICE:-}" ]]; then
    # Prints TAVLO_API_HOST, TAVLO_WEB_HOST and TAVLO_EXTRA_CA_FILE for the app's build.
    eval "$(scripts/dev-service.sh)"
    cmake --preset default -DTAVLO_API_HOST="$TAVLO_API_HOST" -DTAVLO_WEB_HOST="$TAVLO_WEB_HOST" \
        -DTAVLO_EXTRA_CA_FILE="$TAVLO_EXTRA_CA_FILE" >/dev/null
    echo "Set today's price with: scripts/dev-service.sh set-price RIAL" >&2
fi
cmake --build --preset default --target tavlo
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display: starting under xvfb-run" >&2
    exec xvfb-run -a -s "-screen 0 1280x1024x24" build/default/src/tavlo "$@"
fi
exec build/default/src/tavlo "$@"
