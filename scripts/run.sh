#!/usr/bin/env bash
# Sets up, builds and starts the game against the local game server.
#
# The server is started (data in build/server-data, log in build/server.log)
# unless one already answers at the configuration address, the game is run
# against it over HTTPS trusting the server's own CA, and a server this
# script started is stopped when the game exits. Extra arguments go to the
# game; with --offline (or --help) no server is started. The address is the
# game's default, the scheme, host and port of the app configuration's
# configURL, or the one given with --server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset game >/dev/null
cmake --build --preset game

server=""
ca=""
offline=0
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[$i]}" in
    --offline | --help | -h) offline=1 ;;
    --server) server=${args[$((i + 1))]:-} ;;
    --ca) ca=${args[$((i + 1))]:-} ;;
  esac
done
if [ "$offline" = 1 ]; then
  exec ./build/morvelith "$@"
fi

extra=()
if [ -z "$server" ]; then
  server=$(sed -n 's|.*"configURL": *"\(https\{0,1\}://[^/"]*\).*|\1|p' resources/Configs/AppConfig.json | head -n 1)
fi
hostport=${server#*://}
host=${hostport%:*}
port=${hostport##*:}
if [ "$port" = "$hostport" ]; then
  case "$server" in https://*) port=443 ;; *) port=80 ;; esac
fi
scheme_flag=()
case "$server" in http://*) scheme_flag=(--http) ;; esac

answers() { (exec 3<>"/dev/tcp/$host/$port") 2>/dev/null; }

data=build/server-data
pid=""
stop_server() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "run.sh: stopped the server it started"
  fi
}
trap stop_server EXIT

if answers; then
  echo "run.sh: a server already answers at $server"
else
  ./build/morvelith-server --data-dir "$data" --bind "$host" --port "$port" "${scheme_flag[@]}" \
    >build/server.out 2>build/server.log &
  pid=$!
  for _ in $(seq 1 200); do
    if grep -q "listening on" build/server.out 2>/dev/null && answers; then break; fi
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "run.sh: the server did not start:" >&2
      cat build/server.log >&2
      exit 1
    fi
    sleep 0.05
  done
  answers || { echo "run.sh: the server does not answer at $server" >&2; exit 1; }
  echo "run.sh: started morvelith-server at $server (data $data, log build/server.log)"
fi

if [ -z "$ca" ] && [ -f "$data/ca.pem" ] && [ ${#scheme_flag[@]} -eq 0 ]; then extra+=(--ca "$data/ca.pem"); fi
if ! printf '%s\n' "$@" | grep -qx -- --server; then extra+=(--server "$server"); fi
set +e
./build/morvelith "${extra[@]}" "$@"
rc=$?
set -e
exit $rc
