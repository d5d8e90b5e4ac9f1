#!/usr/bin/env bash
# Sets up, builds and runs the tests twice: every test in an
# AddressSanitizer + UndefinedBehaviorSanitizer build (with leak detection;
# the benchmarks are built there too), and the tests whose code runs on more
# than one thread (*_thread_test.cpp) in a ThreadSanitizer build. The builds
# are the presets of CMakePresets.json, warnings as errors. A plain build
# adds no test the sanitizer build does not run and would double the time on
# a small machine; MORVELITH_PLAIN=1 runs it too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=${MORVELITH_JOBS:-$(nproc)}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# Only leaks that are so by design are suppressed there, each with its reason.
export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Only what an uninstrumented library does is suppressed there, with its reason.
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/support/tsan.supp
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# The server tests use a throw-away PostgreSQL cluster (skipped without it).
source scripts/test-postgres.sh
trap pg_cluster_stop EXIT
pg_cluster_start

# run_suite PRESET: configure, build and test with the preset of that name.
run_suite() {
  local preset=$1
  echo "== build $preset (at ${SECONDS} s)"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== test $preset (at ${SECONDS} s)"
  ctest --preset "$preset" -j "$jobs"
}

if [ "${MORVELITH_PLAIN:-0}" = 1 ]; then
  run_suite plain
fi
run_suite asan
run_suite tsan
echo "== all tests passed in ${SECONDS} s"
