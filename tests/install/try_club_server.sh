#!/usr/bin/env bash
# The README's commands for a club's server, on a throwaway cluster: the two roles and the database, the
# tables made by --init-server, the counters' GRANT, then a counter of the counters' role that starts on the
# server's books (its start checks them) and exports their History. Run by CI with the cluster that
# scripts/start-test-postgres.sh started.
#
#   try_club_server.sh <program> <cluster's socket folder> <the cluster's superuser>
set -euo pipefail
program=$(readlink -f "$1")
socket="$2"
export PGHOST="$socket" PGUSER="$3" PGDATABASE=postgres

work=$(mktemp -d)
cleanup() {
  dropdb --if-exists club_books
  dropuser --if-exists tuckbook_counter
  dropuser --if-exists tuckbook_owner
  rm -rf "$work"
}
trap cleanup EXIT

# As the README has them, less --pwprompt: the cluster trusts its socket.
createuser tuckbook_owner
createuser tuckbook_counter
createdb --owner=tuckbook_owner club_books
"$program" --init-server "host=$socket user=tuckbook_owner dbname=club_books"
psql -q "host=$socket user=tuckbook_owner dbname=club_books" \
  -c 'GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO tuckbook_counter'

mkdir "$work/Data"
printf '%s\n' "Admin Password: '7061'" "Guest Mode Enabled: false" "Launch Program Setup Wizard: false" \
  "Max User Debt: 30.0" "Database URL: 'host=$socket user=tuckbook_counter dbname=club_books'" \
  > "$work/Data/Settings.yaml"
cd "$work"
# A start that got past its checks shows the Welcome window and waits there until it is stopped.
status=0
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy timeout 5 "$program" > start.log 2>&1 || status=$?
if [ "$status" -ne 124 ]; then
  cat start.log >&2
  echo "FAILED: the counter's start ended with status $status" >&2
  exit 1
fi
[ ! -e Data/Database.db ] || { echo "FAILED: the counter made a database file" >&2; exit 1; }
"$program" --export-history - | head -n 1 | grep -q '^ID,Date,Time,' || { echo "FAILED: no export" >&2; exit 1; }
if psql -q "host=$socket user=tuckbook_counter dbname=club_books" -c 'CREATE TABLE "Other" (x int)' 2> /dev/null; then
  echo "FAILED: the counters' role may make tables" >&2
  exit 1
fi
echo "The club's server is set up as the README says."
