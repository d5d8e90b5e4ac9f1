# Sourced by the bench scripts. start_server SERVER [FLAGS]: the server pinned
# to $SERVER_CPUS (0,1) on a fresh data folder, holding the rules file $RULES
# when set; sets $base and $store and stops it on exit. run_wrk CONNS SCRIPT
# PATH LABEL: 10 s of wrk on $CLIENT_CPUS (2-5), one row of the table.
server_cpus=${SERVER_CPUS:-0,1}
client_cpus=${CLIENT_CPUS:-2-5}
bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

start_server() {
  local server=$1; shift
  dir=$(mktemp -d)
  trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$dir"' EXIT
  if [ -n "${RULES:-}" ]; then
    mkdir -m 700 "$dir/data"
    cp "$RULES" "$dir/data/server-config.json"
  fi
  taskset -c "$server_cpus" "$server" --data-dir "$dir/data" --port 0 "$@" >"$dir/out" 2>"$dir/log" &
  pid=$!
  for _ in $(seq 100); do grep -q listening "$dir/out" && break; sleep 0.05; done
  base=$(sed -n 's/.*listening on //p' "$dir/out")
  case " $* " in *" --db "*) store=PostgreSQL ;; *) store=SQLite ;; esac
  echo "server: $base on $store"
  printf '%-6s %-48s %10s %9s %9s %s\n' conns path req/s p50 p99 errors
}

run_wrk() {
  local conns=$1 script=$2 path=$3 label=$4 out rate p50 p99 errors
  out=$(taskset -c "$client_cpus" wrk -t4 -c"$conns" -d10s --latency -s "$bench_dir/$script" "$base$path")
  rate=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  p50=$(awk '$1 == "50%" {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  errors=$(grep -E "Non-2xx|Socket errors" <<<"$out" | tr -s ' ' | tr '\n' ' ' || true)
  printf '%-6s %-48s %10s %9s %9s %s\n' "$conns" "$path ($label)" "$rate" "$p50" "$p99" "${errors:--}"
}
