#!/usr/bin/env bash
# Installs what Tavlo needs on Debian 12, only what is missing. Non-interactive, idempotent.
set -euo pipefail

packages=(
    cmake ninja-build g++ openssl
    qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-shadertools-dev
    qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
    qml6-module-qtquick-window qml6-module-qtquick-layouts
    qml6-module-qttest
    libgl1-mesa-dri xvfb xauth
    libqt6sql6-sqlite libqt6sql6-psql
    poppler-utils
    pkg-config libmicrohttpd-dev
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    # No recommends: they pull in GTK, which changes the look and texts of dialogs.
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The QML modules do not depend on each other; a missing one would only show at run time.
qml_dir=$(dpkg -L qml6-module-qtquick 2>/dev/null | grep -m1 -E '/qt6/qml$' || echo /usr/lib/x86_64-linux-gnu/qt6/qml)
for module in QtQml QtQml/Models QtQml/WorkerScript QtQuick QtQuick/Controls QtQuick/Templates \
              QtQuick/Window QtQuick/Layouts QtTest; do
    if [[ ! -f "$qml_dir/$module/qmldir" ]]; then
        echo "error: the QML module $module is not installed under $qml_dir" >&2
        exit 1
    fi
done
