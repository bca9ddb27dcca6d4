#!/usr/bin/env bash
# Load figures for tavlo-service on loopback with wrk: requests per second and latency
# percentiles of the price endpoint and of contact posts, then a check that every contact
# post answered 200 was stored. Each run lasts TAVLO_BENCH_SECONDS (10) seconds.
# The database is a temporary SQLite file, or PostgreSQL when TAVLO_BENCH_PG holds a
# connection string.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
# shellcheck source=bench/service_bench_common.sh
source bench/service_bench_common.sh
seconds=${TAVLO_BENCH_SECONDS:-10}
connections=${TAVLO_BENCH_CONNECTIONS:-32}
port=${TAVLO_BENCH_PORT:-58443}

scripts/setup.sh wrk curl >&2
cmake --preset default >/dev/null
cmake --build --preset default --target tavlo-service >&2
binary=$repo/build/default/service/tavlo-service

work=$(mktemp -d)
service_pid=
finish() {
    [[ -z $service_pid ]] || kill "$service_pid" 2>/dev/null || true
    [[ -z $service_pid ]] || wait "$service_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

make_bench_identity "$work"
database=${TAVLO_BENCH_PG:-$work/bench.sqlite}
if [[ -n "${TAVLO_BENCH_PG:-}" ]]; then
    echo "note: the PostgreSQL database keeps the bench's rows" >&2
fi

# One client address makes all the load: limits too high to be reached, but still counted,
# so each request pays for its rate count as in production.
TAVLO_SERVICE_APP_KEY=$TAVLO_BENCH_APP_KEY "$binary" serve --port "$port" \
    --cert "$work/cert.pem" --key "$work/key.pem" --database "$database" \
    --price-rate-limit 1000000000 --contact-rate-limit 1000000000 --max-connections 1024 >"$work/service.log" 2>&1 &
service_pid=$!
for _ in $(seq 100); do
    grep -q "listening on" "$work/service.log" && break
    sleep 0.1
done
grep -q "listening on" "$work/service.log" || { cat "$work/service.log" >&2; exit 1; }
"$binary" set-price 450000000 --database "$database" >/dev/null
# The service reads a price set by another process within about a second.
for _ in $(seq 50); do
    curl -sfk -o /dev/null -H "X-App-Auth: $TAVLO_BENCH_APP_KEY" \
        "https://127.0.0.1:$port/api/sync_data.php" && break
    sleep 0.1
done
stored_before=$("$binary" messages --database "$database" | grep -c '^--- message ' || true)

url=https://127.0.0.1:$port
summarise() { # name, wrk output file
    local rps p50 p90 p99 errors
    rps=$(awk '/^Requests\/sec:/ {print $2}' "$2")
    p50=$(awk '$1 == "50%" {print $2}' "$2")
    p90=$(awk '$1 == "90%" {print $2}' "$2")
    p99=$(awk '$1 == "99%" {print $2}' "$2")
    errors=$(awk '/Non-2xx or 3xx responses:/ {print $5}' "$2")
    printf '%-8s %10s req/s   latency p50 %-8s p90 %-8s p99 %-8s non-2xx %s\n' \
        "$1" "$rps" "$p50" "$p90" "$p99" "${errors:-0}"
}

echo "tavlo-service on loopback, $connections connections, 2 wrk threads, ${seconds}s each" \
    "($(nproc) cores, database: $([[ -n "${TAVLO_BENCH_PG:-}" ]] && echo PostgreSQL || echo SQLite))"
wrk -t2 -c"$connections" -d"${seconds}s" --latency -H "X-App-Auth: $TAVLO_BENCH_APP_KEY" \
    "$url/api/sync_data.php" >"$work/price.txt"
summarise price "$work/price.txt"
wrk -t2 -c"$connections" -d"${seconds}s" --latency -s bench/service_contact.lua \
    "$url/api/contact_submit.php" >"$work/contact.txt"
summarise contact "$work/contact.txt"

answered=$(awk '/^contact replies 200:/ {print $4}' "$work/contact.txt")
# Posts still under way when wrk stops may be stored without wrk counting their reply.
sleep 1
stored=$(( $("$binary" messages --database "$database" | grep -c '^--- message ' || true) - stored_before ))
if (( stored >= answered && stored <= answered + connections )); then
    echo "contact check: $answered posts answered 200, $stored stored: none lost"
else
    echo "contact check FAILED: $answered posts answered 200, but $stored stored" >&2
    exit 1
fi
