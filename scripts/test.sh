#!/usr/bin/env bash
# Sets up, builds and runs the tests three times: a normal build, an
# AddressSanitizer + UndefinedBehaviorSanitizer build (with leak detection),
# and a ThreadSanitizer build of the tests whose code runs on more than one
# thread (TSAN_TESTS below).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=${MORVELITH_JOBS:-$(nproc)}

# The tests that run code on more than one thread, as CTest name patterns:
# add a suite here when its code gains a thread.
TSAN_TESTS=(
  'LogTest\.'
  'KivoMainThreadDispatcherTest\.'
  'HostBridge\.'
  'PlayerPrefsTest\.'
  'PlainSingletonTest\.'
  'HttpTest\.'
  'MaxSdkTest\.'
  'ConfigEventTest\.'
  'MaxAdAdapterTest\.'
  'Viewers/PlayedAdsTest\.(NewGame|Resuming|TheGainProp)'
)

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
  echo "== build $dir"
  cmake -S . -B "$dir" -G Ninja -DMORVELITH_BENCH=OFF "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" --target "$target"
  echo "== test $dir"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure "${ctest_args[@]}"
}

# Light optimisation keeps the whole run short on small machines (the
# sanitizer build compiles at -O0, about half the time of -O1); assertions
# stay on in every build.
run_suite build/test all -- -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-O1 -g1"
run_suite build/asan all -- -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-O0 -g1" -DMORVELITH_SANITIZE=ON
tsan_regex="^($(IFS='|'; echo "${TSAN_TESTS[*]}"))"
run_suite build/tsan unit_tests -R "$tsan_regex" -- -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-O1 -g1" -DMORVELITH_TSAN=ON
