#!/usr/bin/env bash
# Builds the Debian packages tavlo and tavlo-service from the default tree into
# build/default/packages and checks them with lintian: any error or warning fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tavlo tavlo-service tavlo_service_manpage
out=build/default/packages
rm -f "$out"/*.deb
cpack --config build/default/CPackConfig.cmake -B "$out" >/dev/null
debs=("$out"/tavlo_*.deb "$out"/tavlo-service_*.deb)
for deb in "${debs[@]}"; do
    echo "== $(basename "$deb")"
    dpkg-deb -f "$deb" Package Version Depends Recommends Suggests
done
# Info tags are listed, not fatal; --fail-on turns errors and warnings into a failure.
lintian --allow-root --display-info --fail-on error,warning "${debs[@]}"
echo "package: ${debs[*]} built, lintian: no errors or warnings"
