#!/usr/bin/env bash
# Requests per second of morvelith-server on loopback: the server pinned to
# cores 0-1, wrk on cores 2-5, 10 s per path.
#   bash server/bench/throughput.sh build/rel/morvelith-server [--http] [--db postgresql://...]
# Needs Debian's wrk (apt-get install wrk).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
server=$1; shift
dir=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$dir"' EXIT
taskset -c 0,1 "$server" --data-dir "$dir/data" --port 0 --threads 16 "$@" >"$dir/out" 2>"$dir/log" &
pid=$!
for _ in $(seq 100); do grep -q listening "$dir/out" && break; sleep 0.05; done
base=$(sed -n 's/.*listening on //p' "$dir/out")
case " $* " in *" --db "*) store=PostgreSQL ;; *) store=SQLite ;; esac
echo "server: $base on $store"
for run in "login.lua /login/v2" "gamepass.lua //b/game/pass" "gamepass-many.lua //b/game/pass"; do
  set -- $run
  taskset -c 2-5 wrk -t4 -c16 -d10s -s "$here/$1" "$base$2" | grep -E "Requests/sec|Latency|Non-2xx|errors" | sed "s|^|$1 |"
done
