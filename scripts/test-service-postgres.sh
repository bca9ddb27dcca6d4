#!/usr/bin/env bash
# Runs the service's suites against PostgreSQL: a throwaway cluster on 127.0.0.1, owned by the
# postgres user in a temporary folder, removed again at the end. Needs the default build tree.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! dpkg-query -W -f='${Status}' postgresql 2>/dev/null | grep -q "install ok installed"; then
    sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends postgresql
fi
pg_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
port=${TAVLO_TEST_PG_PORT:-55432}

# initdb refuses to run as root; the cluster belongs to the postgres user.
as_postgres=()
[[ $(id -un) == postgres ]] || as_postgres=(runuser -u postgres --)
cluster=$(mktemp -d /tmp/tavlo-pg.XXXXXX)
chmod 700 "$cluster"
[[ ${#as_postgres[@]} -eq 0 ]] || chown postgres: "$cluster"
stop_cluster() {
    "${as_postgres[@]}" "$pg_bin/pg_ctl" -D "$cluster/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$cluster"
}
trap stop_cluster EXIT

"${as_postgres[@]}" "$pg_bin/initdb" -D "$cluster/data" -U postgres -A trust -E UTF8 \
    --locale=C.UTF-8 >/dev/null
"${as_postgres[@]}" "$pg_bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $cluster -c fsync=off" start >/dev/null

export TAVLO_TEST_PG="host=127.0.0.1 port=$port user=postgres dbname=postgres"
export QT_QPA_PLATFORM=offscreen
ctest --preset default -L service
