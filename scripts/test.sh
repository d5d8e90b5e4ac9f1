#!/usr/bin/env bash
# Sets up, builds and runs the tests twice: every test in an
# AddressSanitizer + UndefinedBehaviorSanitizer build (with leak detection),
# and the tests whose code runs on more than one thread in a ThreadSanitizer
# build (*_thread_test.cpp). A plain build adds no test
# the sanitizer build does not run and would double the time on a small
# machine; MORVELITH_PLAIN=1 runs it too.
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

# run_suite DIR TARGET CTEST-ARGS... -- CMAKE-ARGS...
run_suite() {
  local dir=$1 target=$2; shift 2
  local ctest_args=()
  while [ "$1" != "--" ]; do ctest_args+=("$1"); shift; done
  shift
  echo "== build $dir (at ${SECONDS} s)"
  cmake -S . -B "$dir" -G Ninja -DMORVELITH_BENCH=OFF "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" --target "$target"
  echo "== test $dir (at ${SECONDS} s)"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure "${ctest_args[@]}"
}

# Light optimisation keeps the whole run short on small machines (the
# sanitizer build compiles at -O0, about half the time of -O1); assertions
# stay on in every build.
if [ "${MORVELITH_PLAIN:-0}" = 1 ]; then
  run_suite build/test all -- -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-O1 -g1"
fi
run_suite build/asan all -- -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-O0 -g1" -DMORVELITH_SANITIZE=ON
# The thread tests only (*_thread_test.cpp).
run_suite build/tsan thread_tests -- -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-O1 -g1" -DMORVELITH_TSAN=ON
echo "== all tests passed in ${SECONDS} s"
