#!/usr/bin/env bash
# The desktop game as a player meets it, beside two other tile-popping
# games when they are installed (GNOME Swell Foop and KDE Klickety), each
# started in turn, round after round, under one virtual X server:
#   first content   ms from the start until half the window's pixels are lit
#   windows mapped  how many times a window of the program was mapped
#   memory          resident memory 3 s after its window mapped
#   idle CPU        CPU over the 10 s after that, idle on the start screen,
#                   in % of one core
# It prints the median of each over the rounds and the peers' ratios to ours.
#
#   bash bench/frontend/measure.sh [--runs N] [--game PATH] [-- GAME-ARGS...]
#
# Needs Xvfb (package xvfb), gcc and the X11 headers (libx11-dev); the
# peers install with `apt-get install swell-foop klickety` (optional).
# Without --game it builds the release game in build/rel.
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=5
game=""
game_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --game) game=$2; shift 2 ;;
    --) shift; game_args=("$@"); break ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) echo "measure.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

need() { command -v "$1" >/dev/null 2>&1 || { echo "measure.sh: $1 is missing ($2)" >&2; exit 2; }; }
need Xvfb "apt-get install xvfb"
need gcc "apt-get install gcc"
if ! echo '#include <X11/Xlib.h>' | gcc -E - >/dev/null 2>&1; then
  echo "measure.sh: the X11 headers are missing (apt-get install libx11-dev)" >&2
  exit 2
fi

if [ -z "$game" ]; then
  # The release build the benchmarks use (configured as the README says).
  game=build/rel/morvelith
  [ -f build/rel/CMakeCache.txt ] || cmake --preset release >/dev/null
  cmake --build build/rel --target morvelith -j "${MORVELITH_JOBS:-$(nproc)}" >/dev/null
fi
game=$(realpath "$game")

work=$(mktemp -d /tmp/morvelith-measure.XXXXXX)
xvfb_pid="" bus_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

gcc -O2 bench/frontend/winwatch.c -o "$work/winwatch" -lX11

# A display number nobody uses.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "measure.sh: no free X display number" >&2; exit 2; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY=$display

# Every program gets the same fresh home and a session bus (Klickety does
# not start without one).
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
if command -v dbus-daemon >/dev/null 2>&1; then
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus.addr" 4>"$work/bus.pid"
  bus_pid=$(cat "$work/bus.pid")
  export DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus.addr")
fi

names=(morvelith)
commands=("$game --data-dir $work/game-data ${game_args[*]:-}")
for peer in swell-foop klickety; do
  path=$(command -v "$peer" 2>/dev/null || true)
  [ -z "$path" ] && [ -x "/usr/games/$peer" ] && path=/usr/games/$peer
  if [ -n "$path" ]; then
    names+=("$peer")
    commands+=("$path")
  else
    echo "($peer is not installed: apt-get install $peer)"
  fi
done

# One warm-up start each (caches and first-start files), then the rounds,
# the programs in turn so that a busy moment of the machine hits them alike.
for i in "${!names[@]}"; do
  WINWATCH_QUICK=1 "$work/winwatch" "$work/warmup.log" -- ${commands[$i]} >/dev/null || true
done
results=$work/results
: >"$results"
for round in $(seq "$runs"); do
  for i in "${!names[@]}"; do
    line=$("$work/winwatch" "$work/${names[$i]}.log" -- ${commands[$i]} || true)
    echo "${names[$i]} $line" >>"$results"
    echo "round $round ${names[$i]}: $line"
  done
done

median() { sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
field() { grep "^$1 " "$results" | tr ' ' '\n' | sed -n "s/^$2=//p"; }
cpu() { grep "^$1 " "$results" | awk '{for (i = 2; i <= NF; ++i) {split($i, kv, "="); f[kv[1]] = kv[2]} if (f["idle_wall_ms"] > 0) print 100 * f["idle_cpu_ms"] / f["idle_wall_ms"]}'; }

echo
echo "medians of $runs runs (Xvfb, $(nproc) cores)"
printf '%-12s %15s %15s %13s %12s\n' program "first content" "windows mapped" memory "idle CPU"
declare -A content memory idle
for name in "${names[@]}"; do
  content[$name]=$(field "$name" content_ms | median)
  maps=$(field "$name" maps | median)
  memory[$name]=$(field "$name" rss_kb | median)
  idle[$name]=$(cpu "$name" | median)
  printf '%-12s %12.0f ms %15s %10.1f MB %10.2f %%\n' "$name" "${content[$name]}" "$maps" \
    "$(awk -v k="${memory[$name]}" 'BEGIN {print k / 1024}')" "${idle[$name]}"
done
if [ "${#names[@]}" -gt 1 ]; then
  echo
  echo "ratios, morvelith / peer (below 1: morvelith needs less):"
  for name in "${names[@]:1}"; do
    awk -v n="$name" -v c="${content[$name]}" -v c0="${content[morvelith]}" -v m="${memory[$name]}" -v m0="${memory[morvelith]}" \
      -v u="${idle[$name]}" -v u0="${idle[morvelith]}" 'BEGIN {
        printf "%-12s first content %.2f, memory %.2f, idle CPU %s\n", n, c0 / c, m0 / m,
          (u > 0 ? sprintf("%.2f", u0 / u) : sprintf("%.2f%% against none", u0))
      }'
  done
fi
