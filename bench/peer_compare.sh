#!/usr/bin/env bash
# tavlo-service against the same two endpoints on nginx + php-fpm (bench/peer/: same key check,
# same SQLite schema, each on its own copy of the database), on loopback with wrk: requests per
# second, their ratio and p99 latency at 1, 50 and 500 connections, then the attack-shaped rows
# (held connections, wrk -c500 runs, handshakes dropped half-way, slow-loris) against tavlo.
# Each wrk run lasts TAVLO_BENCH_SECONDS (5) seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
# shellcheck source=bench/service_bench_common.sh
source bench/service_bench_common.sh
seconds=${TAVLO_BENCH_SECONDS:-5}
tavlo_port=${TAVLO_BENCH_PORT:-58443}
peer_port=${TAVLO_BENCH_PEER_PORT:-58444}

scripts/setup.sh wrk nginx php-fpm php-sqlite3 python3 >&2
cmake --preset default >/dev/null
cmake --build --preset default --target tavlo-service >&2
binary=$repo/build/default/service/tavlo-service
php_fpm=$(command -v php-fpm || ls /usr/sbin/php-fpm* | sort -V | tail -1)

work=$(mktemp -d)
chmod 711 "$work" # nginx's workers reach the php-fpm socket in it
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap finish EXIT

make_bench_identity "$work"

# Both databases made by the service, so the schema is the same; a price set in each.
"$binary" set-price 450000000 --database "$work/tavlo.sqlite" >/dev/null
"$binary" set-price 450000000 --database "$work/peer.sqlite" >/dev/null
export TAVLO_PEER_DATABASE=$work/peer.sqlite

# Limits far out of reach but counted, as in production; one address makes all the load.
TAVLO_SERVICE_APP_KEY=$TAVLO_BENCH_APP_KEY "$binary" serve --port "$tavlo_port" \
    --cert "$work/cert.pem" --key "$work/key.pem" --database "$work/tavlo.sqlite" \
    --price-rate-limit 1000000000 --contact-rate-limit 1000000000 --max-connections 1024 \
    --max-connections-per-address 4096 >"$work/tavlo.log" 2>&1 &
pids+=($!)

for template in nginx.conf php-fpm.conf; do
    sed -e "s|@WORK@|$work|g" -e "s|@REPO@|$repo|g" -e "s|@PORT@|$peer_port|g" \
        "bench/peer/$template.in" >"$work/$template"
done
"$php_fpm" --nodaemonize --allow-to-run-as-root --fpm-config "$work/php-fpm.conf" \
    >"$work/php-fpm.out" 2>&1 &
pids+=($!)
nginx -c "$work/nginx.conf" -p "$work" >"$work/nginx.out" 2>&1 &
pids+=($!)

for _ in $(seq 100); do
    grep -q "listening on" "$work/tavlo.log" && [[ -S $work/php-fpm.sock ]] &&
        curl -sk -o /dev/null "https://127.0.0.1:$peer_port/" && break
    sleep 0.1
done
for url in "https://127.0.0.1:$tavlo_port" "https://127.0.0.1:$peer_port"; do
    reply=$(curl -sk -H "X-App-Auth: $TAVLO_BENCH_APP_KEY" "$url/api/sync_data.php")
    [[ $reply == *'"gold_18k_rial":450000000'* ]] || {
        echo "no price from $url: $reply" >&2
        cat "$work"/*.log "$work"/*.out >&2
        exit 1
    }
done

run_wrk() { # url path connections script → "rps p99_ms non2xx"
    local threads=$(( $3 < 2 ? 1 : 2 )) out
    local args=(-t"$threads" -c"$3" -d"${seconds}s" --latency)
    if [[ -n $4 ]]; then args+=(-s "$4"); else args+=(-H "X-App-Auth: $TAVLO_BENCH_APP_KEY"); fi
    out=$(wrk "${args[@]}" "$1$2" 2>&1)
    awk '/^Requests\/sec:/ {rps = $2}
         $1 == "99%" {v = $2; if (v ~ /us$/) {sub(/us/, "", v); v /= 1000}
                      else if (v ~ /ms$/) {sub(/ms/, "", v)}
                      else if (v ~ /s$/) {sub(/s/, "", v); v *= 1000}; p99 = v}
         /Non-2xx or 3xx responses:/ {bad = $5}
         END {printf "%.0f %.1f %d\n", rps, p99, bad}' <<<"$out"
}

echo "tavlo-service against nginx + php-fpm on loopback, ${seconds}s per run, $(nproc) cores"
printf '%-8s %5s | %10s %10s %7s | %10s %10s | %s\n' endpoint conns "tavlo r/s" "peer r/s" ratio \
    "tavlo p99" "peer p99" "non-2xx tavlo/peer"
for endpoint in price contact; do
    path=/api/sync_data.php script=
    [[ $endpoint == contact ]] && path=/api/contact_submit.php script=bench/service_contact.lua
    for connections in 1 50 500; do
        read -r t_rps t_p99 t_bad < <(run_wrk "https://127.0.0.1:$tavlo_port" "$path" "$connections" "$script")
        read -r p_rps p_p99 p_bad < <(run_wrk "https://127.0.0.1:$peer_port" "$path" "$connections" "$script")
        ratio=$(awk -v a="$t_rps" -v b="$p_rps" 'BEGIN {printf (b > 0 ? "%.2f" : "-"), a / b}')
        printf '%-8s %5d | %10s %10s %6sx | %8sms %8sms | %s/%s\n' "$endpoint" "$connections" \
            "$t_rps" "$p_rps" "$ratio" "$t_p99" "$p_p99" "$t_bad" "$p_bad"
    done
done

# A second instance on the same SQLite file; both take contact posts at once.
second_port=$((tavlo_port + 2))
TAVLO_SERVICE_APP_KEY=$TAVLO_BENCH_APP_KEY "$binary" serve --port "$second_port" \
    --cert "$work/cert.pem" --key "$work/key.pem" --database "$work/tavlo.sqlite" \
    --price-rate-limit 1000000000 --contact-rate-limit 1000000000 --max-connections 1024 \
    --max-connections-per-address 4096 >"$work/second.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q "listening on" "$work/second.log" && break; sleep 0.1; done
run_wrk "https://127.0.0.1:$tavlo_port" /api/contact_submit.php 25 bench/service_contact.lua \
    >"$work/first.txt" &
run_wrk "https://127.0.0.1:$second_port" /api/contact_submit.php 25 bench/service_contact.lua \
    >"$work/second.txt"
wait $!
read -r a_rps a_p99 a_bad <"$work/first.txt"
read -r b_rps b_p99 b_bad <"$work/second.txt"
echo "two instances on one SQLite file, contact, 25 connections each: $a_rps + $b_rps r/s," \
    "p99 ${a_p99}ms / ${b_p99}ms, non-2xx $a_bad/$b_bad"

echo "tavlo-service under attack-shaped load (each row ends with whether / is still served):"
python3 bench/flood.py connections "$tavlo_port" 2000
for run in $(seq 10); do
    wrk -t2 -c500 -d2s "https://127.0.0.1:$tavlo_port/" >/dev/null 2>&1 || true
done
python3 bench/flood.py handshakes "$tavlo_port" 0 | sed 's/^0 handshakes.*: /10 runs of wrk -c500 -d2s: /'
python3 bench/flood.py handshakes "$tavlo_port" 100
python3 bench/flood.py slowloris "$tavlo_port" 600 100
