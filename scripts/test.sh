#!/usr/bin/env bash
# Sets up, builds and runs the tests twice: a normal build and an
# AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=${MORVELITH_JOBS:-$(nproc)}
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# The server tests use a throw-away PostgreSQL cluster (skipped without it).
source scripts/test-postgres.sh
trap pg_cluster_stop EXIT
pg_cluster_start

run_suite() {
  local dir=$1; shift
  echo "== build $dir"
  cmake -S . -B "$dir" -G Ninja -DMORVELITH_BENCH=OFF "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== test $dir"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure
}

# Light optimisation keeps the whole run short on small machines (the
# sanitizer build compiles at -O0, about half the time of -O1); assertions
# stay on in both.
run_suite build/test -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-O1 -g1"
run_suite build/asan -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-O0 -g1" -DMORVELITH_SANITIZE=ON
