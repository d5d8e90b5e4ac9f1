# Sourced by scripts/test.sh: a throw-away PostgreSQL cluster for the server
# tests. It listens on 127.0.0.1 only, on a free port, with its socket folder
# inside its temporary folder and a password made for this run; the tests
# find it through MORVELITH_TEST_PG. As root it runs as the unprivileged
# user "nobody". pg_cluster_stop removes everything again.

PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
PG_TMP=""
PG_AS=()

pg_cluster_stop() {
  if [ -n "$PG_TMP" ] && [ -d "$PG_TMP" ]; then
    "${PG_AS[@]}" "$PG_BIN/pg_ctl" -D "$PG_TMP/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$PG_TMP"
  fi
  PG_TMP=""
}

pg_port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

pg_cluster_start() {
  PG_TMP=$(mktemp -d "${TMPDIR:-/tmp}/morvelith-pg.XXXXXX")
  if [ "$(id -u)" -eq 0 ]; then
    PG_AS=(runuser -u nobody --)
    chown nobody "$PG_TMP"
  fi
  chmod 700 "$PG_TMP"
  local password
  password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  "${PG_AS[@]}" sh -c "umask 077; printf '%s\n' '$password' > '$PG_TMP/pw'"
  "${PG_AS[@]}" mkdir "$PG_TMP/sock"
  "${PG_AS[@]}" "$PG_BIN/initdb" -D "$PG_TMP/data" -U morvelith --pwfile="$PG_TMP/pw" \
    --auth=scram-sha-256 -E UTF8 --locale=C >"$PG_TMP/initdb.log" 2>&1 \
    || { cat "$PG_TMP/initdb.log"; return 1; }
  local port tries=0
  while :; do
    port=$((20000 + RANDOM % 40000))
    tries=$((tries + 1))
    pg_port_free "$port" || continue
    if "${PG_AS[@]}" "$PG_BIN/pg_ctl" -D "$PG_TMP/data" -l "$PG_TMP/server.log" -w -t 60 \
         -o "-c listen_addresses=127.0.0.1 -p $port -k $PG_TMP/sock -c max_connections=400 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
         start >/dev/null; then
      break
    fi
    [ "$tries" -lt 5 ] || { cat "$PG_TMP/server.log"; return 1; }
  done
  export MORVELITH_TEST_PG="postgresql://morvelith:$password@127.0.0.1:$port/postgres"
  echo "== PostgreSQL test cluster on 127.0.0.1:$port"
}
