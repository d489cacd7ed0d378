#!/bin/sh
# Builds everything with the sanitizers on and runs every test.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALVORN_SANITIZE=ON -DTALVORN_SHARED_CLIENT=ON >/dev/null
cmake --build build-test -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen LC_ALL=is_IS.UTF-8
export ASAN_OPTIONS=detect_leaks=0
ctest --test-dir build-test --output-on-failure -j"$(nproc)" --timeout 300
