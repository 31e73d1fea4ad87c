#!/usr/bin/env bash
# A new counter's first day on a 1366 x 768 laptop, driven with real X keys and clicks: the setup wizard,
# a registration, the admin road to the Items window (a new item, its stock and price saved through the
# drop-down opened with the mouse), then the user's log-in and a purchase. The windows are drawn scaled
# down there, so every key and click goes through the frame that scales them. The ledger exported at the
# end must hold the purchase.
# Usage: drive_small_display.sh BUILD_DIR
set -euo pipefail
build_dir="$(cd "$1" && pwd)"
work="$(mktemp -d)"
server=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2> /dev/null || true
  [ -n "$server" ] && kill "$server" 2> /dev/null || true
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "drive_small_display: $*" >&2
  exit 1
}

# shellcheck source=start_xvfb.sh
source "$(dirname "$0")/start_xvfb.sh"
start_xvfb 1366x768 "$work"
export DISPLAY="$display"

cd "$work"
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_ENABLE_HIGHDPI_SCALING \
  SDL_AUDIODRIVER=dummy "$build_dir/tuckbook" > "$work/program.log" 2>&1 &
program=$!

# Waits until the window with the keyboard focus has this title (or ends with it).
focused() {
  local wanted=$1 name=""
  for _ in $(seq 100); do
    name=$(xdotool getwindowfocus getwindowname 2> /dev/null || true)
    [[ "$name" == *"$wanted" ]] && return 0
    kill -0 "$program" 2> /dev/null || fail "the program ended while waiting for '$wanted'"
    sleep 0.1
  done
  fail "'$wanted' never had the focus (the focus is on '$name')"
}
keys() { xdotool key --delay 30 "$@"; }
typed() { xdotool type --delay 5 "$1"; }  # fast, as a scanner types
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.3; }

focused "Program Setup Wizard"
keys Return Return Return Return
focused "Confirm Setup"
keys Return
focused "Welcome"
size=$(xdotool getwindowfocus getwindowgeometry | sed -n 's/ *Geometry: //p')
[ "$size" = "1354x543" ] || fail "the Welcome window is $size on 1366 x 768, not 1354x543"

# A registration typed field by field, Tab moving between them.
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
focused "Welcome"

# The admin road: Info, the hidden key, the password, the panel, Items.
keys End
focused "Info"
keys End End End
focused "Enter Admin Password"
typed "7061"; keys Return
focused "Admin Control Panel"
keys 5
focused "Items"
keys End  # New: "New Item 1", selected
focused "Confirm Add Item"
keys Return
focused "Item Added"
keys Return
focused "Items"
click 510 207  # the search: its one match is selected
typed "new item 1"
# The Property drop-down opened with the mouse stays open on release; a click picks Stock.
click 833 207
click 840 426
click 1170 207
keys ctrl+a; typed "5"; keys Return
focused "Confirm Item Property"
keys Return
focused "Item Property Set"
keys Return
focused "Items"
click 833 207
click 840 340
click 1170 207
keys ctrl+a; typed "1.25"; keys Return
focused "Confirm Item Property"
keys Return
focused "Item Property Set"
keys Return
focused "Items"
keys Escape
focused "Admin Control Panel"
keys Escape
focused "Confirm Exit"
keys Return
focused "Welcome"

# The user logs in by clicks and keys and buys two of the new item, found by name.
click 700 421
typed "ann"
click 700 484
typed "pass1234"
keys Return
focused "Store"
typed "new item"
keys Return
focused "Confirm Purchase"
keys Up Return
focused "Purchase Complete"
keys Return
focused "Store"
keys Escape
focused "Confirm Log Out"
keys Return
focused "Welcome"

kill "$program"
wait "$program" 2> /dev/null || true
program=""
rm -f Data/Tuckbook.lock
"$build_dir/tuckbook" --export-history "$work/history.csv" > /dev/null
grep -q 'Purchase' "$work/history.csv" && grep -q 'New Item 1' "$work/history.csv" && grep -q '2\.50' "$work/history.csv" ||
  fail "the ledger holds no purchase of 2 x New Item 1 for \$2.50: $(cat "$work/history.csv")"
echo "drive_small_display: the road on 1366 x 768 went through"
