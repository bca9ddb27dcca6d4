#!/usr/bin/env bash
# systemd-analyze verify on the service's unit, with ExecStart pointed at the binary just
# built (verify insists that the command exists); the manual page is not installed yet.
#   verify-unit.sh UNIT_FILE BINARY
set -euo pipefail
unit=$1 binary=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
sed "s|^ExecStart=/usr/bin/tavlo-service |ExecStart=$binary |" "$unit" >"$dir/$(basename "$unit")"
grep -q "^ExecStart=$binary " "$dir/$(basename "$unit")"
output=$(systemd-analyze verify --man=no "$dir/$(basename "$unit")" 2>&1) || { echo "$output"; exit 1; }
# verify warns without failing (unknown settings, bad values): any output is a finding.
if [[ -n $output ]]; then
    echo "$output"
    exit 1
fi
echo "systemd unit: verified"
