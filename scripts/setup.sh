#!/usr/bin/env bash
# Installs what Tavlo needs on Debian 12, only what is missing. Non-interactive, idempotent.
set -euo pipefail
cd "$(dirname "$0")/.."

# The QML modules the app loads, with their packages, are listed once, for the tavlo package.
qml_list=packaging/linux/qml-modules.txt
mapfile -t qml_modules < <(awk '/^[A-Za-z]/ {print $1}' "$qml_list")
mapfile -t qml_packages < <(awk '/^[A-Za-z]/ {print $2}' "$qml_list" | sort -u)

packages=(
    cmake ninja-build g++ openssl
    qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-shadertools-dev
    "${qml_packages[@]}"
    qml6-module-qtquick-window qml6-module-qttest
    libgl1-mesa-dri xvfb xauth
    libqt6sql6-sqlite libqt6sql6-psql
    # A shop's logo may be an SVG: Qt reads it through this package's image plugin, loaded
    # only when such a logo is first shown or printed.
    libqt6svg6
    # The app's estimate history reaches SQLite's backup API beside Qt SQL.
    libsqlite3-dev
    # The estimate's PDF test reads the text back with pdftotext (and pdfinfo).
    poppler-utils
    # The estimate's pages: Pango shapes the Persian text (HarfBuzz) and Cairo writes the
    # PDF with every glyph mapped back to its letters; fontconfig holds the app's own fonts.
    libpango1.0-dev libcairo2-dev libfontconfig-dev
    # The service's durability test reads its database the way an operator's shell does.
    sqlite3
    # The service's HTTP server.
    pkg-config libmicrohttpd-dev
    # Packaging and its checks: manual page, Debian packages, desktop entry, AppStream, unit.
    help2man dpkg-dev lintian desktop-file-utils appstream systemd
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
for module in "${qml_modules[@]}" QtQuick.Controls QtQuick.Window QtTest; do
    if [[ ! -f "$qml_dir/${module//.//}/qmldir" ]]; then
        echo "error: the QML module $module is not installed under $qml_dir" >&2
        exit 1
    fi
done
