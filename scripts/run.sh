#!/bin/sh
# Builds the program and starts it against the bundled sandbox register.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
echo "The sandbox register is not built yet." >&2
exit 1
