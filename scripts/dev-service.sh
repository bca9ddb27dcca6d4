#!/usr/bin/env bash
# Starts tavlo-service on loopback for development, in the background.
#   scripts/dev-service.sh          build, (re)start, print the app's settings
#   scripts/dev-service.sh stop     stop it
#   scripts/dev-service.sh set-price RIAL | messages
#                                   the operator commands on the development database
# TAVLO_DEV_SERVICE_PORT (8443) picks the port; each port has its own pid, log and database, so
# development services on different ports never share one. Makes once, outside the repository,
# a development CA and a certificate for localhost and 127.0.0.1. The service takes the app key of the app's build tree (build/default/dev_app_key.txt)
# unless TAVLO_SERVICE_APP_KEY is set. On standard output it prints only NAME=value lines
# (TAVLO_API_HOST, TAVLO_WEB_HOST, TAVLO_EXTRA_CA_FILE) for `eval`; the rest goes to stderr.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

dev_dir=${XDG_DATA_HOME:-$HOME/.local/share}/tavlo-dev
port=${TAVLO_DEV_SERVICE_PORT:-8443}
pid_file=$dev_dir/service-$port.pid
log_file=$dev_dir/service-$port.log
database=$dev_dir/service-$port.sqlite
binary=$repo/build/default/service/tavlo-service

stop_service() {
    [[ -f $pid_file ]] || return 0
    local pid
    pid=$(<"$pid_file")
    # Only a process that is still our service is stopped.
    if [[ -r /proc/$pid/cmdline ]] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q "tavlo-service serve"; then
        kill "$pid"
        for _ in $(seq 50); do [[ -d /proc/$pid ]] || break; sleep 0.1; done
    fi
    rm -f "$pid_file"
}

case "${1:-}" in
stop)
    stop_service
    echo "tavlo-service stopped" >&2
    exit 0
    ;;
set-price | messages)
    exec "$binary" "$@" --database "$database"
    ;;
"") ;;
*)
    echo "usage: $0 [stop | set-price RIAL | messages]" >&2
    exit 2
    ;;
esac

mkdir -p "$dev_dir"
chmod 700 "$dev_dir"

if [[ ! -f $dev_dir/ca.pem || ! -f $dev_dir/ca.key ]]; then
    echo "Making a development CA in $dev_dir" >&2
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 3650 \
        -keyout "$dev_dir/ca.key" -out "$dev_dir/ca.pem" -subj "/CN=Tavlo Development CA" \
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
        2>/dev/null
    rm -f "$dev_dir/server.pem"
fi
if [[ ! -f $dev_dir/server.pem ]] || ! openssl x509 -checkend 86400 -noout -in "$dev_dir/server.pem" >/dev/null; then
    echo "Making a server certificate for localhost and 127.0.0.1" >&2
    printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' \
        >"$dev_dir/server.ext"
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout "$dev_dir/server.key" \
        -out "$dev_dir/server.csr" -subj "/CN=localhost" 2>/dev/null
    openssl x509 -req -in "$dev_dir/server.csr" -CA "$dev_dir/ca.pem" -CAkey "$dev_dir/ca.key" \
        -CAcreateserial -days 825 -extfile "$dev_dir/server.ext" -out "$dev_dir/server.pem" 2>/dev/null
    rm -f "$dev_dir/server.csr"
fi

scripts/setup.sh >&2
cmake --preset default >/dev/null
cmake --build --preset default --target tavlo-service >&2

key_args=()
if [[ -z "${TAVLO_SERVICE_APP_KEY:-}" ]]; then
    key_file=$repo/build/default/dev_app_key.txt
    if [[ ! -f $key_file ]]; then
        echo "error: $key_file is missing (the build has its own TAVLO_APP_KEY);" \
             "set TAVLO_SERVICE_APP_KEY to that key" >&2
        exit 1
    fi
    key_args=(--app-key-file "$key_file")
fi

stop_service
nohup "$binary" serve --listen 127.0.0.1 --port "$port" --cert "$dev_dir/server.pem" \
    --key "$dev_dir/server.key" --database "$database" "${key_args[@]}" \
    >"$log_file" 2>&1 </dev/null &
echo $! >"$pid_file"
for _ in $(seq 100); do
    grep -q "listening on" "$log_file" 2>/dev/null && break
    if ! kill -0 "$(<"$pid_file")" 2>/dev/null; then
        cat "$log_file" >&2
        rm -f "$pid_file"
        exit 1
    fi
    sleep 0.1
done
grep -q "listening on" "$log_file" || { cat "$log_file" >&2; exit 1; }

cat >&2 <<INFO
tavlo-service runs on https://localhost:$port/ (log: $log_file, stop: scripts/dev-service.sh stop)
Set today's price (Rial per gram of 18-karat gold), e.g.: scripts/dev-service.sh set-price 450000000
INFO
printf 'TAVLO_API_HOST=%q\n' "localhost:$port"
printf 'TAVLO_WEB_HOST=%q\n' "localhost:$port"
printf 'TAVLO_EXTRA_CA_FILE=%q\n' "$dev_dir/ca.pem"
