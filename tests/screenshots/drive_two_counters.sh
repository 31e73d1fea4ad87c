#!/usr/bin/env bash
# Two real counters on one server's books, each on a virtual display of its own (1366 x 768, the windows
# drawn scaled down), driven with real X keys and clicks:
#   - the counter whose Store list is stale (its quantity popup opened before the other sold the last Cola)
#     confirms after the other bought it, and the books refuse it with the out-of-stock popup;
#   - the same user logged in at both buys at both and is charged twice, and both Stores show the balance;
#   - a price changed in Items at one counter shows in the other's Store, untouched, within 2 seconds;
#   - the books out of reach between two actions: the counter says so, and goes on once they are back;
#   - the server stopped at once during a purchase's commit (when this computer runs the cluster): the
#     counter says the purchase may have been written, finds out once the server is back, and goes on.
# The books are a database of its own on the server that TUCKBOOK_TEST_DATABASE_URL names (a key=value
# string of a role that may make databases, as scripts/start-test-postgres.sh prints); without it the
# script is skipped (status 77). TUCKBOOK_TWO_COUNTERS_SHOTS=FOLDER keeps the screenshots taken on the way.
# Usage: drive_two_counters.sh BUILD_DIR
set -euo pipefail
build_dir="$(cd "$1" && pwd)"
server_url="${TUCKBOOK_TEST_DATABASE_URL:-}"
if [ -z "$server_url" ]; then
  echo "drive_two_counters: skipped, no server (set TUCKBOOK_TEST_DATABASE_URL)"
  exit 77
fi
database="tuckbook_two_counters_$$"
books="$server_url dbname=$database"  # the last dbname of a key=value string is the one taken
work="$(mktemp -d)"
shots="$work/shots"
mkdir "$shots"
declare -A program server
# The cluster behind the server's socket when this computer runs it (scripts/start-test-postgres.sh's):
# stopped at once and started again below, as a server that goes down during a purchase.
cluster=""
stopped=""
host=$(sed -n 's/.*host=\([^ ]*\).*/\1/p' <<< "$server_url")
if [ -n "$host" ] && [ -f "${host%/socket}/data/postmaster.opts" ]; then
  cluster="${host%/socket}/data"
fi
as_cluster() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$(stat -c %U "$cluster")" -- "$@"
  else
    "$@"
  fi
}
stop_server() {
  stopped=yes
  as_cluster "$(dirname "$(cut -d' ' -f1 "$cluster/postmaster.opts")")/pg_ctl" -D "$cluster" -m immediate -w stop \
    > /dev/null
}
# With the options it last started with (its postmaster.opts): the program, -D and the folder, the rest
# (none when the cluster keeps its settings in its postgresql.conf).
start_server() {
  eval "set -- $(cat "$cluster/postmaster.opts")"
  local bin
  bin=$(dirname "$1")
  shift 3
  local options=()
  if [ "$#" -gt 0 ]; then
    options=(-o "$(printf '%q ' "$@")")
  fi
  as_cluster "$bin/pg_ctl" -D "$cluster" -l "$cluster/../server.log" -w "${options[@]}" start > /dev/null
  stopped=""
}
cleanup() {
  local side
  [ -n "$stopped" ] && start_server
  for side in a b; do
    [ -n "${program[$side]:-}" ] && kill "${program[$side]}" 2> /dev/null || true
  done
  for side in a b; do
    [ -n "${server[$side]:-}" ] && kill "${server[$side]}" 2> /dev/null || true
  done
  wait 2> /dev/null || true
  if [ -n "${TUCKBOOK_TWO_COUNTERS_SHOTS:-}" ]; then
    mkdir -p "$TUCKBOOK_TWO_COUNTERS_SHOTS"
    cp "$shots"/*.png "$TUCKBOOK_TWO_COUNTERS_SHOTS"/ 2> /dev/null || true
  fi
  psql -q "$server_url" -c "DROP DATABASE IF EXISTS $database" > /dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "drive_two_counters: $*" >&2
  import -window root "$shots/failure.png" 2> /dev/null || true
  exit 1
}
sql() { psql -qAt "$books" -c "$1"; }

psql -q "$server_url" -c "CREATE DATABASE $database" > /dev/null
"$build_dir/tuckbook" --init-server "$books" > /dev/null
# The last Cola, and Chips enough for both counters.
sql "INSERT INTO \"Items\" (\"ID\", \"Name\", \"Price\", \"Profit\", \"Stock\") VALUES
  (1, 'Cola', 1.00, 0.20, 1), (2, 'Chips', 1.25, 0.25, 10)"

# shellcheck source=start_xvfb.sh
source "$(dirname "$0")/start_xvfb.sh"
declare -A shown_on
for side in a b; do
  mkdir -p "$work/$side/Data"
  printf '%s\n' "Admin Password: '7061'" "Guest Mode Enabled: false" "Launch Program Setup Wizard: false" \
    "Max User Debt: 30.0" "Database URL: '$books'" > "$work/$side/Data/Settings.yaml"
  start_xvfb 1366x768 "$work/$side"
  server[$side]=$server
  shown_on[$side]=$display
  (cd "$work/$side" && exec env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS \
    -u QT_ENABLE_HIGHDPI_SCALING DISPLAY="$display" SDL_AUDIODRIVER=dummy "$build_dir/tuckbook" \
    > "$work/$side/program.log" 2>&1) &
  program[$side]=$!
done

# Each step names the counter it acts at.
at() { export DISPLAY="${shown_on[$1]}"; side=$1; }
focused() {
  local wanted=$1 name=""
  for _ in $(seq 100); do
    name=$(xdotool getwindowfocus getwindowname 2> /dev/null || true)
    [[ "$name" == *"$wanted" ]] && return 0
    kill -0 "${program[$side]}" 2> /dev/null ||
      fail "counter $side ended while waiting for '$wanted': $(cat "$work/$side/program.log")"
    sleep 0.1
  done
  fail "at counter $side '$wanted' never had the focus (the focus is on '$name')"
}
keys() { xdotool key --delay 30 "$@"; }
typed() { xdotool type --delay 5 "$1"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.3; }
shot() { import -window root "$shots/$1.png"; }
# What the books hold, checked as the counters go.
expect_sql() {
  local seen
  seen=$(sql "$1")
  [ "$seen" = "$2" ] || fail "$3: the books hold '$seen', not '$2'"
}

# Counter a registers Ann; both log her in.
at a
focused "Welcome"
keys Prior
focused "Register"
typed "Ann"; keys Tab; typed "Lee"; keys Tab; typed "ann"; keys Tab; typed "pass1234"; keys Tab; typed "pass1234"
keys Return
focused "Enter Admin Password"
typed "7061"; keys Return
focused "User Registered"
keys Return
focused "Register"
keys Escape
for side_now in a b; do
  at $side_now
  focused "Welcome"
  click 700 421
  typed "ann"
  click 700 484
  typed "pass1234"
  keys Return
  focused "Store"
done

# The stale list: b's quantity popup holds the last Cola while a buys it.
at b
typed "cola"
keys Return
focused "Confirm Purchase"
at a
typed "cola"
keys Return
focused "Confirm Purchase"
keys Return
focused "Purchase Complete"
keys Return
focused "Store"
at b
keys Return
focused "Insufficient Stock"
shot b-refused
keys Return
focused "Store"
expect_sql "SELECT \"Stock\" FROM \"Items\" WHERE \"ID\" = 1" "0" "the last Cola"
expect_sql "SELECT COUNT(*) FROM \"History\" WHERE \"Action\" = 'Purchase'" "1" "the refused purchase"

# The same user at both counters, charged at both.
for side_now in a b; do
  at $side_now
  typed "chips"
  keys Return
  focused "Confirm Purchase"
  keys Return
  focused "Purchase Complete"
  keys Return
  focused "Store"
done
expect_sql "SELECT \"Balance\" FROM \"Users\" WHERE \"Username\" = 'ann'" "-3.5" "Ann's balance"
expect_sql "SELECT COUNT(*) FROM \"History\" WHERE \"Action\" = 'Purchase'" "3" "the purchases"
sleep 0.5
at a
shot a-charged-twice
at b
shot b-charged-twice

# A price changed in Items at a reaches b's Store, which nobody touches meanwhile.
at a
keys Escape
focused "Confirm Log Out"
keys Return
focused "Welcome"
keys End
focused "Info"
keys End End End
focused "Enter Admin Password"
typed "7061"; keys Return
focused "Admin Control Panel"
keys 5
focused "Items"
click 510 207
typed "chips"
click 833 207
click 840 340  # Price
click 1170 207
keys ctrl+a; typed "2.00"; keys Return
focused "Confirm Item Property"
at b
shot b-before-price
at a
keys Return
changed_at=$(date +%s%N)
focused "Item Property Set"
at b
seen=""
while [ $(($(date +%s%N) - changed_at)) -lt 2000000000 ]; do
  shot b-after-price
  if [ "$(compare -metric AE "$shots/b-before-price.png" "$shots/b-after-price.png" null: 2>&1 || true)" != "0" ]; then
    seen=yes
    break
  fi
  sleep 0.1
done
[ -n "$seen" ] || fail "the price changed at a did not show in b's Store within 2 seconds"
expect_sql "SELECT \"Price\" FROM \"Items\" WHERE \"ID\" = 2" "2" "the price set at a"
# The purchase at b is charged the price stored now.
typed "chips"
keys Return
focused "Confirm Purchase"
shot b-new-price
keys Return
focused "Purchase Complete"
keys Return
focused "Store"
expect_sql "SELECT \"Total\" FROM \"History\" ORDER BY \"ID\" DESC LIMIT 1" "2" "the purchase at the new price"
expect_sql "SELECT \"Balance\" FROM \"Users\" WHERE \"Username\" = 'ann'" "-5.5" "Ann's balance at the end"

# The books out of reach between two actions, as a server that went down leaves a counter (its session
# ended, no new one taken): the next action says so, and once the books are back the one after goes
# through, without a restart.
psql -q "$server_url" -c "ALTER DATABASE $database ALLOW_CONNECTIONS false" \
  -c "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '$database'" > /dev/null
typed "chips"  # the selection reads the item's picture
focused "Connection Lost"
shot b-connection-lost
keys Return
focused "Store"
psql -q "$server_url" -c "ALTER DATABASE $database ALLOW_CONNECTIONS true" > /dev/null
keys Return
focused "Confirm Purchase"
keys Return
focused "Purchase Complete"
keys Return
focused "Store"
expect_sql "SELECT \"Balance\" FROM \"Users\" WHERE \"Username\" = 'ann'" "-7.5" "Ann's balance after the books came back"

# The server stopped at once while a purchase's COMMIT is on it (made slow by a deferred trigger): the
# popup says the purchase may have been written; once the server is back, Check Again finds it was not,
# and the next purchase goes through.
restarted=""
if [ -n "$cluster" ]; then
  sql "CREATE FUNCTION slow_commit() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN PERFORM pg_sleep(3); RETURN NULL; END'"
  sql "CREATE CONSTRAINT TRIGGER slow_commit AFTER INSERT ON \"Purchase Requests\" DEFERRABLE INITIALLY DEFERRED
    FOR EACH ROW EXECUTE FUNCTION slow_commit()"
  typed "chips"
  keys Return
  focused "Confirm Purchase"
  keys Return
  sleep 1
  stop_server
  focused "Connection Lost"
  shot b-purchase-in-doubt
  start_server
  keys Return  # Check Again
  focused "Purchase Not Written"
  shot b-purchase-not-written
  keys Return
  focused "Store"
  expect_sql "SELECT \"Balance\" FROM \"Users\" WHERE \"Username\" = 'ann'" "-7.5" "Ann's balance after the restart"
  sql "DROP TRIGGER slow_commit ON \"Purchase Requests\""
  keys Return  # the Store stands as it stood: Chips still selected
  focused "Confirm Purchase"
  keys Return
  focused "Purchase Complete"
  keys Return
  focused "Store"
  expect_sql "SELECT \"Balance\" FROM \"Users\" WHERE \"Username\" = 'ann'" "-9.5" "Ann's balance at the end"
  restarted=", the server restarted inside a purchase"
fi
echo "drive_two_counters: a stale list refused, one user charged at both counters, a price seen within 2 s," \
  "the books lost and found again$restarted"
