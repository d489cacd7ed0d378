#!/bin/sh
# Pictures under Xvfb against the sandbox register: sh tests/client/shell/shots.sh BUILD OUTDIR [PROGRAM]
# PROGRAM is a picture program of the build (default shell_shots, the start-up).
set -e
build=${1:?build folder}
out=${2:?output folder}
program=${3:-shell_shots}
root=$(cd "$(dirname "$0")/../../.." && pwd)
mkdir -p "$out"
work=$(mktemp -d)
"$build/bin/talvorn-sandbox" --ini "$work/Korvall.ini" --timeout 5000 "$root/sandbox/register.script" \
    >"$work/ports" 2>"$work/sandbox.log" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$work"' EXIT
until [ -s "$work/ports" ]; do sleep 0.1; done
cd "$work"
WINDIR="$work" LC_ALL=is_IS.UTF-8 XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    xvfb-run -a -s "-screen 0 1280x860x24" "$build/bin/$program" "$out" sandur sandkassi
