#!/usr/bin/env bash
# qmllint over both QML modules, qmlformat over every QML file and clang-format over the C++
# sources; fails on any finding. `qmlformat -i FILE` and `clang-format -i FILE` fix a file.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh clang-format >/dev/null
cmake --preset default >/dev/null
cmake --build --preset default --target all_qmllint
qmlformat=/usr/lib/qt6/bin/qmlformat
unformatted=$(git ls-files '*.qml' | while read -r file; do
    "$qmlformat" "$file" | cmp -s - "$file" || echo "$file"
done)
if [[ -n $unformatted ]]; then
    echo "not as qmlformat writes them (qmlformat -i FILE):" >&2
    echo "$unformatted" >&2
    exit 1
fi
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
echo "lint: clean"
