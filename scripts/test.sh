#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice:
# on SQLite and on a throwaway PostgreSQL server that this script starts on
# loopback (initdb under an unprivileged user) and stops at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
bash scripts/setup.sh

PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
PGUSER_OS=${TARN_TEST_PG_OSUSER:-tarnpg}
if [ "$(id -u)" -eq 0 ]; then
  id -u "$PGUSER_OS" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$PGUSER_OS"
  AS_PG=(runuser -u "$PGUSER_OS" --)
else
  AS_PG=()
fi
PGDATA=$(mktemp -d /tmp/tarn-pg.XXXXXX)
chmod 755 "$PGDATA"
[ "$(id -u)" -eq 0 ] && chown "$PGUSER_OS" "$PGDATA"

stop_pg() {
  "${AS_PG[@]}" "$PGBIN/pg_ctl" -D "$PGDATA/db" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PGDATA"
}
trap stop_pg EXIT

"${AS_PG[@]}" "$PGBIN/initdb" -D "$PGDATA/db" -U tarn_test -A trust -E UTF8 --locale=C.UTF-8 >"$PGDATA/initdb.log" 2>&1 \
  || { cat "$PGDATA/initdb.log"; exit 1; }
# The first free loopback port from 54329 up; another checkout's server may
# take a port between the check and the start, so a failed start tries the next.
port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# Every test builds its database (and the backup tests rebuild whole schemas)
# in one transaction, which holds a lock on each table, index and view it
# makes until it commits: about a thousand locks. With the default lock
# table (64 per connection slot) enough builds at the same moment, as a
# parallel run on a loaded machine makes them, fail with "out of shared
# memory"; 256 per slot leaves room for every test running at once.
PGPORT=${TARN_TEST_PG_PORT:-54329}
started=0
for _ in $(seq 1 40); do
  if port_free "$PGPORT" && "${AS_PG[@]}" "$PGBIN/pg_ctl" -D "$PGDATA/db" -l "$PGDATA/server.log" -w -t 60 \
      -o "-p $PGPORT -k $PGDATA -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300 -c max_locks_per_transaction=256" \
      start >/dev/null; then
    started=1
    break
  fi
  PGPORT=$((PGPORT + 1))
done
[ "$started" -eq 1 ] || { cat "$PGDATA/server.log"; echo "could not start the test PostgreSQL server"; exit 1; }

bash scripts/build.sh -DTARN_TEST_PG_URL="postgresql://tarn_test@127.0.0.1:${PGPORT}/postgres"

cd "$ROOT/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
