#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang, libFuzzer, ASan + UBSan)
# and runs them, at most J at once, each on one core:
#
#   bash fuzz/run.sh [TARGET...] [--runs N | --seconds S] [--jobs J]
#
# Without a TARGET, every one of fuzz/targets/. New corpus entries go to
# WORK/TARGET/corpus, WORK being $MORVELITH_FUZZ_WORK or build/fuzz/work (the
# seeds in fuzz/corpus/TARGET are read, never written); a crash, hang (over
# 1 s), out-of-memory or leak input goes to WORK/TARGET/crashes/ with a
# .cmd file beside it holding the
# command that replays it. At the end one line per target: inputs run,
# executions per second, edges covered, crashes. Defaults: --seconds 60,
# --jobs 4.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work_root=${MORVELITH_FUZZ_WORK:-$root/build/fuzz/work}
runs="" seconds=60 jobs=4 targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ "$jobs" -ge 1 ] && [ "$jobs" -le 4 ] || { echo "run.sh: --jobs is 1 to 4 (a shared machine)"; exit 2; }
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/targets/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

bash scripts/setup.sh >/dev/null
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${MORVELITH_JOBS:-4}"

bin=$root/build/fuzz/fuzz
# A smaller quarantine than the default 256 MB: a chunk that churns strings
# until its time limit otherwise holds 2 GB of freed blocks, over the RSS limit.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=0:quarantine_size_mb=64
export LSAN_OPTIONS=suppressions=$root/tests/support/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

run_one() {
  local t=$1 work=$work_root/$1
  mkdir -p "$work/corpus" "$work/crashes"
  touch "$work/.started"
  local limit=(-max_total_time="$seconds")
  [ -n "$runs" ] && limit=(-runs="$runs" -max_total_time=600)
  local dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="$root/fuzz/dict/$t.dict")
  "$bin/fuzz_$t" "${limit[@]}" "${dict[@]}" -timeout=1 -rss_limit_mb=2048 -malloc_limit_mb=512 \
      -print_final_stats=1 -artifact_prefix="$work/crashes/" \
      "$work/corpus" "$root/fuzz/corpus/$t" >"$work/log.txt" 2>&1 || true
  for c in "$work"/crashes/*; do
    [ -f "$c" ] && [ "${c%.cmd}" = "$c" ] && [ ! -f "$c.cmd" ] || continue
    printf '%s\n' "$bin/fuzz_$t $c" "# or in the test build: build/asan/fuzz_replay $t $c" >"$c.cmd"
  done
}

pids=()
for t in "${targets[@]}"; do
  [ -x "$bin/fuzz_$t" ] || { echo "run.sh: no target $t"; exit 2; }
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "== fuzz_$t"
  run_one "$t" &
done
wait

printf '%-16s %12s %10s %8s %8s\n' target inputs execs/s edges crashes
for t in "${targets[@]}"; do
  log=$work_root/$t/log.txt
  inputs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo 0)
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo 0)
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo 0)
  # Found by this run (older ones stay until they are dealt with).
  crashes=$(find "$work_root/$t/crashes" -type f ! -name '*.cmd' -newer "$work_root/$t/.started" | wc -l)
  printf '%-16s %12s %10s %8s %8s\n' "$t" "${inputs:-0}" "${rate:-0}" "${edges:-0}" "$crashes"
done
