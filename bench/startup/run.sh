#!/usr/bin/env bash
# Start-up benchmark: time to the first frame, memory at that frame and two seconds later, of the
# real app against a bare Qt Quick window with one Text of the same size, run alternately,
# offscreen and under Xvfb. The app is
# bench_tavlo: tavlo's own main and libraries with the first-frame probe, which tavlo lacks.
#   bench/startup/run.sh [runs-per-program]      (default 15)
# Needs the default build tree (cmake --build --preset default). The app runs with its default
# price host, which is unreachable, so its price fetch starts and fails as on a machine offline.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-15}
build=${TAVLO_BUILD_DIR:-build/default}
app=$build/bench/bench_tavlo
bare=$build/bench/bench_bare_window
for program in "$app" "$bare"; do
    [[ -x $program ]] || { echo "missing $program: build the default preset first" >&2; exit 1; }
done

scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# One X server for every run, so its own start-up is not counted; it picks a free display.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.1; done
display=:$(head -n1 "$scratch/display")
[[ $display != : ]] || { echo "Xvfb did not start" >&2; exit 1; }

python3 - "$runs" "$app" "$bare" "$display" "$scratch" <<'PY'
import os, statistics, subprocess, sys, time

runs, app, bare, display, scratch = int(sys.argv[1]), *sys.argv[2:]

def one_run(program, platform):
    env = dict(os.environ, TAVLO_QUIT_AFTER_FIRST_FRAME="1", TAVLO_PROBE_SETTLE_MS="2000",
               HOME=scratch,
               XDG_CONFIG_HOME=scratch, XDG_CACHE_HOME=scratch + "/cache")
    env.pop("QT_QUICK_BACKEND", None)
    if platform == "offscreen":
        env["QT_QPA_PLATFORM"] = "offscreen"
    else:
        env["QT_QPA_PLATFORM"] = "xcb"
        env["DISPLAY"] = display
    start = time.monotonic_ns()
    done = subprocess.run([program], env=env, capture_output=True, text=True, timeout=60)
    lines = {l.split()[0]: dict(f.split("=") for f in l.split()[1:])
             for l in done.stdout.splitlines() if l.startswith(("first-frame ", "settled "))}
    if set(lines) != {"first-frame", "settled"}:
        sys.exit(f"{program} on {platform} showed no first frame:\n{done.stderr}")
    first, settled = lines["first-frame"], lines["settled"]
    ms = (int(first["monotonic_ns"]) - start) / 1e6
    pss = lambda fields: int(fields["pss_kb"]) if int(fields["pss_kb"]) >= 0 else int(fields["rss_peak_kb"])
    return (ms, pss(first), int(first["rss_peak_kb"]), int(first["cpu_us"]) / 1000,
            pss(settled))

print(f"{runs} runs each, alternating; medians. First frame: wall time from launch to a visible")
print("window; CPU: the process's CPU time by then (steadier on a busy machine); memory: PSS at")
print("the first frame; settled: PSS two seconds later. Targets: first frame and settled under Xvfb")
print("at most 1.15x and 1.25x the bare window's.")
for platform in ("offscreen", "xcb"):
    results = {app: [], bare: []}
    one_run(app, platform); one_run(bare, platform)  # warm the page cache
    for _ in range(runs):
        for program in (app, bare):
            results[program].append(one_run(program, platform))
    med = {p: [statistics.median(r[i] for r in results[p]) for i in range(5)] for p in results}
    label = "offscreen" if platform == "offscreen" else "Xvfb (xcb)"
    print(f"\n{label}")
    for name, p in (("app ", app), ("bare", bare)):
        ms, pss, hwm, cpu, settled = med[p]
        print(f"  {name}  first frame {ms:7.1f} ms   CPU {cpu:6.1f} ms   memory {pss/1024:6.1f} MiB"
              f"   peak RSS {hwm/1024:6.1f} MiB   settled {settled/1024:6.1f} MiB")
    ratio = [med[app][i] / med[bare][i] for i in range(5)]
    print(f"  app/bare  first frame {ratio[0]:.2f}x   CPU {ratio[3]:.2f}x   memory {ratio[1]:.2f}x"
          f"   peak RSS {ratio[2]:.2f}x   settled {ratio[4]:.2f}x")
PY
