#!/usr/bin/env bash
# Requests per second and latency of morvelith-server on loopback over
# HTTPS (or --http): the server pinned to two cores (0-1), wrk on four
# others (2-5), 10 s per path, with 16 and with 256 connections (the report
# batches carry 30 events a request).
#   bash server/bench/throughput.sh build/rel/morvelith-server [--http] [--db postgresql://...] [server flags]
# SERVER_CPUS=8,9 CLIENT_CPUS=10-13 pick other cores on a busy machine.
# Needs Debian's wrk (apt-get install wrk).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
server_cpus=${SERVER_CPUS:-0,1}
client_cpus=${CLIENT_CPUS:-2-5}
server=$1; shift
dir=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$dir"' EXIT
taskset -c "$server_cpus" "$server" --data-dir "$dir/data" --port 0 "$@" >"$dir/out" 2>"$dir/log" &
pid=$!
for _ in $(seq 100); do grep -q listening "$dir/out" && break; sleep 0.05; done
base=$(sed -n 's/.*listening on //p' "$dir/out")
case " $* " in *" --db "*) store=PostgreSQL ;; *) store=SQLite ;; esac
echo "server: $base on $store"
printf '%-6s %-34s %10s %9s %9s %s\n' conns path req/s p50 p99 errors
for conns in 16 256; do
  for run in "login.lua /login/v2 one device" "gamepass.lua //b/game/pass one device" \
             "gamepass-many.lua //b/game/pass 1000 devices" "lookad.lua /look/ad/v2 one device" \
             "batch.lua //report/batch/event 30-event batches"; do
    set -- $run
    out=$(taskset -c "$client_cpus" wrk -t4 -c"$conns" -d10s --latency -s "$here/$1" "$base$2")
    rate=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
    p50=$(awk '$1 == "50%" {print $2}' <<<"$out")
    p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
    errors=$(grep -E "Non-2xx|Socket errors" <<<"$out" | tr -s ' ' | tr '\n' ' ' || true)
    printf '%-6s %-34s %10s %9s %9s %s\n' "$conns" "$2 ($3 $4)" "$rate" "$p50" "$p99" "${errors:--}"
  done
done
