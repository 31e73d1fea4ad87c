#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster for the tests: initdb and pg_ctl in a new temporary folder, listening
# on a Unix socket in that folder only (no TCP port), every local connection trusted. Run as root, the server
# runs as a system user made for it (tuckbook-postgres): PostgreSQL never runs as root.
#
#   start-test-postgres.sh            prints the folder, then the libpq connection string of the cluster
#   stop-test-postgres.sh FOLDER      stops it and removes the folder
#
# The tests take the connection string from TUCKBOOK_TEST_DATABASE_URL.
set -euo pipefail

bin=""
for candidate in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
  if [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ]; then
    bin="$candidate"
    break
  fi
done
if [ -z "$bin" ]; then
  echo "start-test-postgres.sh: no PostgreSQL server here (Debian: postgresql)" >&2
  exit 1
fi

folder=$(mktemp -d "${TMPDIR:-/tmp}/tuckbook-postgres-XXXXXX")
chmod 0755 "$folder"
mkdir "$folder/socket"

as_server=()
if [ "$(id -u)" -eq 0 ]; then
  server_user=tuckbook-postgres
  if ! id "$server_user" > /dev/null 2>&1; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$server_user"
  fi
  chown "$server_user:" "$folder" "$folder/socket"
  as_server=(runuser -u "$server_user" --)
fi

# Durability is of no use to books thrown away at the end; the tests open many connections at once.
"${as_server[@]}" "$bin/initdb" -D "$folder/data" -U tuckbook --auth=trust -E UTF8 --locale=C.UTF-8 \
  > "$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; exit 1; }
"${as_server[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
  -o "-c listen_addresses='' -c unix_socket_directories='$folder/socket' -c fsync=off \
-c synchronous_commit=off -c full_page_writes=off -c max_connections=300" start > /dev/null \
  || { cat "$folder/server.log" >&2; exit 1; }

echo "$folder"
echo "host=$folder/socket port=5432 user=tuckbook dbname=postgres"
