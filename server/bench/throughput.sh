#!/usr/bin/env bash
# Requests per second and latency of morvelith-server on loopback over
# HTTPS (or --http): the server pinned to two cores (0-1), wrk on four
# others (2-5), 10 s per path, with 16 and with 256 connections (the report
# batches carry 30 events a request).
#   bash server/bench/throughput.sh build/rel/morvelith-server [--http] [--db postgresql://...] [server flags]
# SERVER_CPUS=8,9 CLIENT_CPUS=10-13 pick other cores on a busy machine.
# Needs Debian's wrk (apt-get install wrk).
set -euo pipefail
source "$(dirname "$0")/serve.sh"
start_server "$@"
for conns in 16 256; do
  run_wrk "$conns" login.lua /login/v2 "one device"
  run_wrk "$conns" gamepass.lua //b/game/pass "one device"
  run_wrk "$conns" many-devices.lua //b/game/pass "1000 devices"
  run_wrk "$conns" lookad.lua /look/ad/v2 "one device"
  run_wrk "$conns" batch.lua //report/batch/event "30-event batches"
done
