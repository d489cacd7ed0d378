#!/bin/sh
# Builds the program, starts the bundled sandbox register and runs the client against it; the sandbox
# stops when the client ends. Log in as "sandur" with the password "sandkassi".
#   sh scripts/run.sh          the client (on the display, or under Xvfb when there is none)
#   sh scripts/run.sh probe    a short exchange through the connector instead of the client
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
sh scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what this script runs: the tests are built by scripts/test.sh.
if [ "${1:-}" = probe ]; then
    cmake --build build -j"$(nproc)" --target korvall32 talvorn-sandbox korvall-probe
else
    cmake --build build -j"$(nproc)" --target kelmora korvall32 talvorn-sandbox talvorn-webstandin
fi

work=$(mktemp -d)
pid=""
webpid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "$webpid" ] && kill "$webpid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

"$root/build/bin/talvorn-sandbox" --ini "$work/Korvall.ini" --timeout 5000 "$root/sandbox/register.script" \
    >"$work/ports" 2>"$work/sandbox.log" &
pid=$!
tries=0
until [ -s "$work/ports" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 50 ] || ! kill -0 "$pid" 2>/dev/null; then
        echo "The sandbox register did not start:" >&2
        cat "$work/sandbox.log" >&2
        exit 1
    fi
    sleep 0.1
done
echo "Sandbox register listening:"
cat "$work/ports"

# The connector and the client look for Korvall.ini in the Windows folder first: point that at the sandbox's.
status=0
if [ "${1:-}" = probe ]; then
    (cd "$work" && WINDIR="$work" "$root/build/bin/korvall-probe" \
        "PortServer:777:1:one:VQtalvorn" \
        "VQtalvorn:708:40:one:" \
        "VQtalvorn:315:40:list:MHLGERD;" \
        "VQtalvorn:999:0:none:") || status=$?
    echo "Sandbox log:"
    cat "$work/sandbox.log"
    exit "$status"
fi

# The web services' stand-in over HTTPS with a certificate of this run's own, which the client trusts
# through "vardel.ini" ("Vefur"): the hosts of the token service and the API, and the CA file.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1" \
    -keyout "$work/vefur.key" -out "$work/vefur.pem" 2>/dev/null
"$root/build/bin/talvorn-webstandin" "$work/vefur.pem" "$work/vefur.key" >"$work/vefur" 2>"$work/vefur.log" &
webpid=$!
tries=0
until [ -s "$work/vefur" ]; do
    tries=$((tries + 1))
    [ "$tries" -gt 50 ] && break
    sleep 0.1
done
webport=$(sed -n 's/^Vefur=//p' "$work/vefur")
printf '[Vefur]\r\nThinglysing=127.0.0.1:%s\r\nAudkenning=127.0.0.1:%s\r\nVottord=%s\r\n' \
    "$webport" "$webport" "$work/vefur.pem" >"$work/vardel.ini"

# The client checks that numbers are written with a decimal comma, as the Icelandic locale does.
run="env WINDIR=$work LC_ALL=is_IS.UTF-8 $root/build/bin/kelmora"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: running the client under Xvfb."
    run="xvfb-run -a $run"
fi
(cd "$work" && $run "$@") || status=$?
exit "$status"
