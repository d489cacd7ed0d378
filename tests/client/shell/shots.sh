#!/bin/sh
# Pictures under Xvfb against the sandbox register: sh tests/client/shell/shots.sh BUILD OUTDIR [PROGRAM]
# PROGRAM is a picture program of the build (default shell_shots, the start-up).
set -e
build=$(cd "${1:?build folder}" && pwd)
out=${2:?output folder}
program=${3:-shell_shots}
root=$(cd "$(dirname "$0")/../../.." && pwd)
mkdir -p "$out" && out=$(cd "$out" && pwd)
work=$(mktemp -d)
"$build/bin/talvorn-sandbox" --ini "$work/Korvall.ini" --timeout 5000 "$root/sandbox/register.script" \
    >"$work/ports" 2>"$work/sandbox.log" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$work"' EXIT
until [ -s "$work/ports" ]; do sleep 0.1; done
cd "$work"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:new_delete_type_mismatch=0} WINDIR="$work" LC_ALL=is_IS.UTF-8 XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    xvfb-run -a -s "-screen 0 1280x860x24" "$build/bin/$program" "$out" sandur sandkassi
