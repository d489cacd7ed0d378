#!/bin/sh
# Fuzzes every reader of outside bytes for the given seconds each (default 60), with clang's
# fuzzing engine, AddressSanitizer and UndefinedBehaviorSanitizer, in build-fuzz/. The stored
# corpus (tests/fuzz/corpus) seeds each run; what the engine adds is kept in
# build-fuzz/corpus/<target>/, and every crash, leak or time-out in build-fuzz/findings/<target>/.
# Ends with 1 when any target found something. Needs Debian's clang and libclang-rt-14-dev.
# FUZZ_TARGETS limits the run to some targets (a blank-separated list).
set -e
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=${FUZZ_TARGETS:-"fuzz_svar fuzz_svar_dulkodad fuzz_lykill fuzz_stortala fuzz_profilefile fuzz_vinnubok"}
launcher=""
command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
[ -f build-fuzz/build.ninja ] || CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVORN_SANITIZE=ON -DTALVORN_FUZZ=ON $launcher >/dev/null
cmake --build build-fuzz -j"${FUZZ_BUILD_JOBS:-4}" --target fuzz_all

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS=suppressions=$(pwd)/tests/fuzz/lsan.supp
failed=""
for t in $targets; do
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t"
  dict=""
  [ -f "tests/fuzz/dict/$t.dict" ] && dict="-dict=tests/fuzz/dict/$t.dict"
  echo "== $t: $seconds s"
  if ! "build-fuzz/bin/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$t/" $dict \
      "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" >"build-fuzz/findings/$t.log" 2>&1; then
    failed="$failed $t"
    tail -40 "build-fuzz/findings/$t.log"
  fi
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)|^Done" "build-fuzz/findings/$t.log" || true
done
if [ -n "$failed" ]; then
  echo "findings in:$failed (see build-fuzz/findings/)" >&2
  exit 1
fi
echo "no findings"
