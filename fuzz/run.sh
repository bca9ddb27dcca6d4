#!/usr/bin/env bash
# Builds the libFuzzer targets in build/fuzz (clang, ASan + UBSan) and runs each for a while,
# all at once, from the seeds under fuzz/corpus/<target>/ (new finds go to build/fuzz/corpus/).
#   fuzz/run.sh [seconds]      (default 60 per target)
# A finding stops that target and leaves crash-* in build/fuzz/findings/<target>/.
# Keep the committed seeds minimal: add finds with -merge=1 (see CONTRIBUTING.md).
set -euo pipefail
cd "$(dirname "$0")/.."
# libFuzzer comes with clang's runtime, which clang only recommends.
scripts/setup.sh clang libclang-rt-14-dev >/dev/null
seconds=${1:-60}
targets=(accept_reply format_edit lenient_parse convert_amount contact_message)
build=build/fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVLO_FUZZ=ON -DBUILD_TESTING=OFF -DTAVLO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target" "$build/findings/$target"
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=512 -timeout=10 \
        -artifact_prefix="$build/findings/$target/" -print_final_stats=1 \
        "$build/corpus/$target" "fuzz/corpus/$target" >"$build/findings/$target/log.txt" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
    if wait "${pids[$i]}"; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' \
            "$build/findings/${targets[$i]}/log.txt" | grep -o '[0-9]*$' || echo '?')
        echo "${targets[$i]}: no finding in ${seconds} s ($runs runs)"
    else
        status=1
        echo "${targets[$i]}: FINDING, see $build/findings/${targets[$i]}/" >&2
        grep -E "ERROR|runtime error|SUMMARY|Test unit written" \
            "$build/findings/${targets[$i]}/log.txt" | head -5 >&2
    fi
done
exit $status
