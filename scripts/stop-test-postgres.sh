#!/usr/bin/env bash
# Stops the throwaway cluster that start-test-postgres.sh started in FOLDER, and removes the folder.
#
#   stop-test-postgres.sh FOLDER
set -euo pipefail
folder="${1:?usage: stop-test-postgres.sh FOLDER}"
if [ ! -f "$folder/data/PG_VERSION" ]; then
  echo "stop-test-postgres.sh: $folder holds no cluster" >&2
  exit 1
fi
bin=""
for candidate in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
  if [ -x "$candidate/pg_ctl" ]; then
    bin="$candidate"
    break
  fi
done
as_server=()
if [ "$(id -u)" -eq 0 ]; then
  as_server=(runuser -u "$(stat -c %U "$folder/data")" --)
fi
"${as_server[@]}" "$bin/pg_ctl" -D "$folder/data" -m fast -w stop > /dev/null || true
rm -rf "$folder"
