#!/usr/bin/env bash
# Checks qml-modules.txt against what the app's QML really loads: the modules that src/
# imports, and what those import in turn (their qmldir's imports and dependencies, the imports
# of their own QML files, and the modules their plugins load by name), each mapped to the
# package that owns its qmldir.
#   check-qml-modules.sh QML_SOURCE_DIR QT_QML_DIR LIST_FILE
set -euo pipefail
src_dir=$1 qml_dir=$2 list=$3

declare -A listed=() needed=() why=()
# Loaded by a module's plugin at run time, so no qmldir or import names them: the file dialog's
# own QML, and the control style a Linux desktop gets when the app sets none (the file dialog's
# controls import the plain QtQuick.Controls).
declare -A plugin_loads=(
    [QtQuick.Dialogs]=QtQuick.Dialogs.quickimpl
    [QtQuick.Controls]=QtQuick.Controls.Fusion
)
while read -r module package; do
    [[ -z $module || $module == \#* ]] && continue
    listed[$module]=$package
done <"$list"

# Module names from `import X`, `import X 2.15`, `import X as Y` lines.
imports_of() { sed -nE 's/^[[:space:]]*import[[:space:]]+([A-Za-z][A-Za-z0-9_.]*).*/\1/p' "$@" 2>/dev/null | sort -u; }

# A module's own QML files: those in its folder and those its qmldir names elsewhere (the
# file dialog keeps them under qml/), without the variants of styles the app does not use.
qml_files_of() {
    shopt -s nullglob
    local files=("$1"/*.qml)
    ((${#files[@]} == 0)) || printf '%s\n' "${files[@]}"
    sed -nE 's/^[A-Z][A-Za-z0-9_]*[[:space:]]+[0-9.]+[[:space:]]+([^[:space:]]+\.qml)[[:space:]]*$/\1/p' \
        "$1/qmldir" | grep -v '+' | sed "s|^|$1/|"
}

queue=()
while read -r module; do
    [[ $module == Tavlo || $module == Tavlo.* ]] && continue # ours, linked into the binary
    queue+=("$module")
    why[$module]="imported by the app"
done < <(find "$src_dir" -name '*.qml' -print0 | xargs -0 cat | imports_of /dev/stdin)

status=0
while ((${#queue[@]})); do
    module=${queue[0]}
    queue=("${queue[@]:1}")
    [[ -n ${needed[$module]:-} ]] && continue
    dir=$qml_dir/${module//.//}
    if [[ ! -f $dir/qmldir ]]; then
        echo "FAIL: $module (${why[$module]}) is not installed: no $dir/qmldir"
        status=1
        needed[$module]=missing
        continue
    fi
    needed[$module]=$(dpkg -S "$dir/qmldir" | sed -E 's/:.*//; s/,.*//')
    while read -r next; do
        [[ -z ${needed[$next]:-} ]] || continue
        why[$next]=${why[$next]:-"needed by $module"}
        queue+=("$next")
    done < <({ sed -nE 's/^(import|depends)[[:space:]]+([A-Za-z][A-Za-z0-9_.]*).*/\2/p' "$dir/qmldir"
               [[ -z ${plugin_loads[$module]:-} ]] || echo "${plugin_loads[$module]}"
               qml_files_of "$dir" | xargs -r -d '\n' cat | imports_of /dev/stdin; } | sort -u)
done

for module in "${!needed[@]}"; do
    if [[ -z ${listed[$module]:-} ]]; then
        echo "FAIL: $module (${why[$module]}, package ${needed[$module]}) is missing from $list"
        status=1
    elif [[ ${listed[$module]} != "${needed[$module]}" && ${needed[$module]} != missing ]]; then
        echo "FAIL: $module is shipped by ${needed[$module]}, $list says ${listed[$module]}"
        status=1
    fi
done
for module in "${!listed[@]}"; do
    if [[ -z ${needed[$module]:-} ]]; then
        echo "FAIL: $module is listed in $list but nothing imports it"
        status=1
    fi
done
((status)) || echo "qml modules: ${#needed[@]} needed, all listed with their packages"
exit $status
