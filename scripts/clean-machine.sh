#!/usr/bin/env bash
# Proves the Debian packages on a clean Debian 12: builds them (scripts/package.sh), makes a
# minimal Debian 12 root with debootstrap (once; cached), installs both packages there with
# apt (their dependencies only, no recommends), then
#   - starts tavlo offscreen until Qt reports its first frame drawn, checks that it is still
#     running with nothing wrong on standard error, and ends it;
#   - runs tavlo-service as its systemd unit would (the installed settings file and
#     ExecStart line, an unprivileged user) with a throwaway certificate and app key, sets a
#     price with its command, fetches it over HTTPS with the key and sends a contact message.
# Needs root (debootstrap, chroot, mounts) and Debian's archive. The service listens on
# 127.0.0.1 only. Lines starting with "clean-machine:" summarise the run.
#   TAVLO_CLEAN_MACHINE_CACHE   where the pristine root and downloaded packages are kept
#                               (/var/cache/tavlo-clean-machine)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
started=$(date +%s)
say() { echo "clean-machine: $*"; }

[[ $(id -u) -eq 0 ]] || { echo "clean-machine.sh must run as root" >&2; exit 2; }
scripts/setup.sh debootstrap curl

cache=${TAVLO_CLEAN_MACHINE_CACHE:-/var/cache/tavlo-clean-machine}
mirror=http://deb.debian.org/debian
base=$cache/bookworm
mkdir -p "$cache/apt-archives"
if [[ ! -x $base/usr/bin/apt-get ]]; then
    say "making a minimal Debian 12 root in $base (once)"
    rm -rf "$base.tmp"
    debootstrap --variant=minbase bookworm "$base.tmp" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
        { tail -20 "$cache/debootstrap.log"; exit 1; }
    mv "$base.tmp" "$base"
fi

scripts/package.sh
app_deb=$(ls build/default/packages/tavlo_*.deb)
service_deb=$(ls build/default/packages/tavlo-service_*.deb)

work=$(mktemp -d /var/tmp/tavlo-clean-machine.XXXXXX)
root=$work/root
service_pid=
# Processes still running inside the root: none may outlive the run.
processes_in_root() {
    local proc
    for proc in /proc/[0-9]*; do
        [[ $(readlink "$proc/root" 2>/dev/null) == "$root" ]] && echo "${proc#/proc/}"
    done
    return 0
}
# Keeps the script's own exit status: the service ends on SIGTERM (143), which must not
# become the script's status under set -e.
cleanup() {
    local status=$?
    if [[ -n $service_pid ]] && kill "$service_pid" 2>/dev/null; then
        wait "$service_pid" 2>/dev/null || true
    fi
    local left
    left=$(processes_in_root)
    if [[ -n $left ]]; then
        say "FAIL: processes outlived the run: $(ps -o pid=,user=,args= -p "${left//$'\n'/,}" | paste -sd';')"
        # shellcheck disable=SC2086 # one pid a word
        kill -9 $left 2>/dev/null || true
        status=1
    fi
    for m in var/cache/apt/archives dev proc; do
        if mountpoint -q "$root/$m"; then umount -l "$root/$m"; fi
    done
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

# A fresh copy of the pristine root for every run; downloaded packages are kept between runs.
cp -a "$base" "$root"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$app_deb" "$service_deb" "$root/tmp/"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }

say "apt-get install ./$(basename "$app_deb") ./$(basename "$service_deb") (no recommends)"
in_root apt-get update -qq
before=$(in_root dpkg-query -W -f='${Package}\n' | wc -l)
DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -q --no-install-recommends \
    "/tmp/$(basename "$app_deb")" "/tmp/$(basename "$service_deb")" >"$work/apt.log" 2>&1 ||
    { tail -30 "$work/apt.log"; exit 1; }
after=$(in_root dpkg-query -W -f='${Package}\n' | wc -l)
sed -n '/NEW packages will be installed/,/newly installed/p' "$work/apt.log"
say "installed by apt: $(in_root dpkg-query -W -f='${Package} ${Version}\n' tavlo tavlo-service | paste -sd, -)" \
    "with $((after - before - 2)) dependencies"

# --- the app -------------------------------------------------------------------------------
qml_dir=$(in_root dpkg -L qml6-module-qtquick | grep -m1 -E '/qt6/qml$')
while read -r module _; do
    [[ -f $root$qml_dir/${module//.//}/qmldir ]] || { say "FAIL: QML module $module missing"; exit 1; }
done < <(grep -E '^[A-Za-z]' packaging/linux/qml-modules.txt)
say "every QML module the app loads is installed"
# Plugins loaded on first use, which nothing links: a shop logo drawn as SVG.
in_root dpkg -L libqt6svg6 | grep -q '/imageformats/libqsvg\.so$' ||
    { say "FAIL: the SVG image plugin is not installed"; exit 1; }
say "the SVG image plugin is installed"

in_root mkdir -p /tmp/jeweller
in_root chown nobody:nogroup /tmp/jeweller
in_root chmod 700 /tmp/jeweller
# The installed app as a user starts it, offscreen: Qt's own render loop log says when its first
# frame is drawn (the shipped app carries no probe of its own). Once it has, the app is asked to
# end; it must still have been running, with nothing wrong on standard error (its price host is
# unreachable from here, so the debug log's failed fetch is expected).
chroot --userspec=nobody:nogroup "$root" /usr/bin/env -i PATH=/usr/bin:/bin LANG=C.UTF-8 \
    HOME=/tmp/jeweller XDG_RUNTIME_DIR=/tmp/jeweller QT_QPA_PLATFORM=offscreen \
    QT_LOGGING_RULES=qt.scenegraph.time.renderloop.debug=true \
    /usr/bin/tavlo >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
for _ in $(seq 600); do
    grep -q "Frame rendered" "$work/app.err" && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
frame=$(grep -m1 "Frame rendered" "$work/app.err" || true)
running=no
if kill -0 "$app_pid" 2>/dev/null; then running=yes; fi
kill "$app_pid" 2>/dev/null || true
set +e
wait "$app_pid"
status=$?
set -e
# 143: ended by the TERM signal sent above, not before.
if [[ -z $frame || $running != yes || $status -ne 143 ]] ||
    grep -v -e "Frame rendered" -e "^Error fetching price: " "$work/app.err" |
    grep -qiE 'qrc:|qml|error'; then
    say "FAIL: tavlo showed no first frame or did not keep running (status $status)"
    cat "$work/app.out" "$work/app.err"
    exit 1
fi
say "tavlo: first frame, still running until asked to end (${frame#*qt.scenegraph.time.renderloop: })"

# --- the service ---------------------------------------------------------------------------
# What an operator puts in place: a certificate for the host, its key and the app key.
etc=$root/etc/tavlo-service
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 \
    -keyout "$work/ca.key" -out "$work/ca.pem" -subj "/CN=Throwaway CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign" 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout "$etc/server.key" \
    -out "$work/server.csr" -subj "/CN=localhost" 2>/dev/null
printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\nextendedKeyUsage=serverAuth\n' >"$work/ext"
openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" \
    -CAcreateserial -days 2 -extfile "$work/ext" -out "$etc/server.pem" 2>/dev/null
app_key=$(openssl rand -hex 13 | cut -c1-25)
printf '%s\n' "$app_key" >"$etc/app-key"
chmod 600 "$etc/server.key" "$etc/app-key"

# As systemd would run the unit: its credentials copied to a private folder for the
# service's user, its state directory, its settings file and its ExecStart line; only the
# address and port are set for this test, so nothing outside the machine can reach it.
unit=$root/lib/systemd/system/tavlo-service.service
credentials=/run/credentials/tavlo-service.service
in_root mkdir -p "$credentials" /var/lib/tavlo-service
for name in server.pem server.key app-key; do
    cp "$etc/$name" "$root$credentials/$name"
done
in_root chown -R nobody:nogroup "$credentials" /var/lib/tavlo-service
exec_start=$(sed -n 's/^ExecStart=//p' "$unit" | sed "s|%d|$credentials|g")
port=$((20000 + RANDOM % 20000))
# The service's user, its settings file sourced, the test's address and port, then the command.
as_service_user=(chroot --userspec=nobody:nogroup "$root" /usr/bin/env -i PATH=/usr/bin:/bin LANG=C.UTF-8
    /bin/sh -c 'set -a; . /etc/tavlo-service/tavlo-service.conf; set +a
                TAVLO_SERVICE_LISTEN=127.0.0.1 TAVLO_SERVICE_PORT='"$port"' exec "$@"' sh)
as_service() { "${as_service_user[@]}" "$@"; }
# Started as a plain command, not through a function: chroot, env and sh each exec the next,
# so $! is the service itself and the clean-up stops it.
# shellcheck disable=SC2086 # the unit's command line, split as systemd splits it
"${as_service_user[@]}" $exec_start >"$work/service.log" 2>&1 &
service_pid=$!
for _ in $(seq 100); do
    curl -s -o /dev/null --cacert "$work/ca.pem" "https://127.0.0.1:$port/" && break
    kill -0 "$service_pid" 2>/dev/null || { cat "$work/service.log"; say "FAIL: the service stopped"; exit 1; }
    sleep 0.1
done
say "tavlo-service: serving https://127.0.0.1:$port with the installed settings and unit command"

as_service /usr/bin/tavlo-service set-price 451230000
# The service serves the price from memory and reads a price another process wrote within a
# second: ask until it shows (503 until then).
for _ in $(seq 50); do
    reply=$(curl -sS --fail-with-body --cacert "$work/ca.pem" -H "X-App-Auth: $app_key" \
        "https://127.0.0.1:$port/api/sync_data.php" 2>&1) && break
    sleep 0.1
done
grep -q '"gold_18k_rial": *451230000' <<<"$reply" || { say "FAIL: price reply $reply"; exit 1; }
say "price set with set-price, fetched with the key: $reply"
unauthorised=$(curl -s -o /dev/null -w '%{http_code}' --cacert "$work/ca.pem" \
    -H "X-App-Auth: wrong_key_wrong_key_wrong" "https://127.0.0.1:$port/api/sync_data.php")
[[ $unauthorised == 401 ]] || { say "FAIL: a wrong key got $unauthorised"; exit 1; }

reply=$(curl -sS --fail-with-body --cacert "$work/ca.pem" -H "X-App-Auth: $app_key" \
    -H "Content-Type: application/json" \
    --data '{"name":"آزمون","email":"test@example.com","message":"clean machine check"}' \
    "https://127.0.0.1:$port/api/contact_submit.php")
as_service /usr/bin/tavlo-service messages >"$work/messages.txt"
grep -q "clean machine check" "$work/messages.txt" || { say "FAIL: contact reply $reply"; exit 1; }
say "contact message accepted ($reply) and listed by the messages command"

# The service stops on SIGTERM, and nothing else started in the root is left running.
kill "$service_pid"
wait "$service_pid" 2>/dev/null || true
service_pid=
left=$(processes_in_root)
[[ -z $left ]] || { say "FAIL: still running in the root: $left"; exit 1; }
say "the service stopped on SIGTERM; no process started in the root outlives the run"

say "PASS in $(($(date +%s) - started)) s"
