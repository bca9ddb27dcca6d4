#!/usr/bin/env bash
# qmllint over both QML modules and clang-format over the C++ sources; fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh clang-format >/dev/null
cmake --preset default >/dev/null
cmake --build --preset default --target all_qmllint
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
echo "lint: clean"
