#!/usr/bin/env bash
# The cash-out and turn-table paths as throughput.sh measures the others:
# "/b/cash" (1000 devices, each placing an order, then asking its details
# and its next step in turn) and "/b/turntable" (1000 devices spinning,
# each with a million spins), on the shipped rules with money enough for an
# order and the spins raised.
#   bash server/bench/economy.sh build/rel/morvelith-server [--http] [--db postgresql://...] [server flags]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/serve.sh"
RULES=$(mktemp)
python3 - "$here/../server-config.json" "$RULES" <<'PY'
import json, sys
rules = json.load(open(sys.argv[1]))
rules["newPlayer"]["cash"] = "1000.00"
rules["login"]["turntableSpins"] = 1000000
json.dump(rules, open(sys.argv[2], "w"), indent=2, ensure_ascii=False)
PY
start_server "$@"
rm -f "$RULES"  # copied into the data folder
for conns in 16 256; do
  run_wrk "$conns" cash.lua //b/cash "1000 devices: place, detail, next"
  run_wrk "$conns" many-devices.lua //b/turntable "1000 devices"
done
