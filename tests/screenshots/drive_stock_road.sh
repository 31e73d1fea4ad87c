#!/usr/bin/env bash
# The stockroom's day on a 1920 x 1080 display, driven with real X keys: an item's stock, price, reorder level
# and Restock To saved through the Items window's drop-down, a purchase that takes the stock down to the
# level, the panel's low-stock line, a delivery received and a count that finds a loss in the Stock window,
# then the shopping list exported as CSV and as PDF through the file dialog. The books must then hold the
# count and its value to the cent, the files the list, and the PDF one page that pdftoppm renders; the
# pictures of the panel and of the page are left in OUTPUT_FOLDER to be looked at.
# Usage: drive_stock_road.sh BUILD_DIR [OUTPUT_FOLDER]
set -euo pipefail
build_dir="$(cd "$1" && pwd)"
work="$(mktemp -d)"
output="${2:-$work/output}"
mkdir -p "$output"
output="$(cd "$output" && pwd)"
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
  echo "drive_stock_road: $*" >&2
  exit 1
}
for tool in xdotool pdftoppm pdfinfo sqlite3 import; do
  command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done

# shellcheck source=start_xvfb.sh
source "$(dirname "$0")/start_xvfb.sh"
start_xvfb 1920x1080 "$work"
export DISPLAY="$display"

cd "$work"
mkdir home
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_ENABLE_HIGHDPI_SCALING \
  HOME="$work/home" SDL_AUDIODRIVER=dummy "$build_dir/tuckbook" > "$work/program.log" 2>&1 &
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
keys() { xdotool key --delay 40 "$@"; }
typed() { xdotool type --delay 5 "$1"; }
# Answers a popup that has the focus with Enter.
confirmed() {
  focused "$1"
  keys Return
}
admin() {
  keys End
  focused "Info"
  keys End End End
  focused "Enter Admin Password"
  typed "7061"; keys Return
  focused "Admin Control Panel"
}
# In the Items window, from the field that has the focus (`from`: Tab from the search, shift+Tab from the
# Value input): the drop-down opened by its key, the property `steps` away (Down or Up) picked, and the value
# typed over the field's and saved.
save_property() {
  local from=$1 value=$2
  shift 2
  keys "$from" alt+Down
  sleep 0.3
  keys "$@" Return
  sleep 0.3
  keys Tab Tab ctrl+a
  typed "$value"; keys Return
  confirmed "Confirm Item Property"
  confirmed "Item Property Set"
  focused "Items"
}

focused "Program Setup Wizard"
keys Return Return Return Return
confirmed "Confirm Setup"
focused "Welcome"
keys Prior
focused "Register"
typed "Ann"; keys Tab; typed "Lee"; keys Tab; typed "ann"; keys Tab; typed "pass1234"; keys Tab; typed "pass1234"
keys Return
focused "Enter Admin Password"
typed "7061"; keys Return
confirmed "User Registered"
focused "Register"
keys Escape
focused "Welcome"

# A new item: price $1.25, stock 6, reorder level 5, Restock To 12 (the drop-down's order: ID, Name, Price,
# Profit, Stock, Reorder Level, Restock To).
admin
keys 5
focused "Items"
keys End
confirmed "Confirm Add Item"
confirmed "Item Added"
focused "Items"
typed "new item 1"  # its one match is selected
save_property Tab 1.25 Down Down
save_property shift+Tab 6 Down Down
save_property shift+Tab 5 Down
save_property shift+Tab 12 Down
keys Escape
focused "Admin Control Panel"
keys Escape
confirmed "Confirm Exit"
focused "Welcome"

# Ann buys one: the stock falls to its level.
typed "ann"; keys Tab; typed "pass1234"; keys Return
focused "Store"
typed "new item"; keys Return
confirmed "Confirm Purchase"
confirmed "Purchase Complete"
focused "Store"
keys Escape
confirmed "Confirm Log Out"
focused "Welcome"

# The panel says so; a delivery of 12 and a count of 4 (13 missing at $1.25: a loss of $16.25) follow.
admin
sleep 0.3
import -window "$(xdotool getwindowfocus)" "$output/stock_road_panel.png"
keys 7
focused "Stock"
typed "new"; keys Tab; typed "12"; keys Return
confirmed "Confirm Receive Stock"
confirmed "Stock Received"
focused "Stock"
keys Tab; typed "4"; keys End
confirmed "Confirm Count Stock"
confirmed "Stock Counted"
focused "Stock"
for export in F5:list.csv F6:list.pdf; do
  keys "${export%%:*}"
  confirmed "Confirm Export List"
  focused "Save As"
  typed "$work/${export#*:}"; keys Return
  confirmed "List Exported"
  focused "Stock"
done
keys Escape
focused "Admin Control Panel"

kill "$program"
wait "$program" 2> /dev/null || true
program=""

counts=$(sqlite3 Data/Database.db 'SELECT "Item ID", "Expected", "Counted", printf("%.2f", "Value") FROM "Stock Counts"')
[ "$counts" = "1|17|4|-16.25" ] || fail "Stock Counts holds '$counts', not the count of 4 of 17 worth -16.25"
journal=$(sqlite3 Data/Database.db \
  'SELECT "Action" || " " || "Old Value" || " " || "New Value" FROM Journal WHERE "Action" LIKE '"'"'Stock %'"'"' ORDER BY "ID"')
[ "$journal" = $'Stock Set 0 6\nStock Received 5 17\nStock Counted 17 4' ] || fail "the journal's stock entries: $journal"
[ "$(cat list.csv)" = $'Item,To Buy\r\nNew Item 1,8\r' ] || fail "the CSV holds: $(cat -A list.csv)"
[ "$(stat -c %a list.csv list.pdf | sort -u)" = "600" ] || fail "the exports are not readable by their owner only"
pdfinfo list.pdf | grep -q '^Pages: *1$' || fail "the PDF is not one page: $(pdfinfo list.pdf)"
pdftoppm -r 60 -png -singlefile list.pdf "$output/stock_road_list"
[ -s "$output/stock_road_list.png" ] || fail "pdftoppm rendered no page"
echo "drive_stock_road: levels set, bought down, received, counted at a loss and the list exported; pictures in $output"
