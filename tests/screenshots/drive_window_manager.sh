#!/usr/bin/env bash
# The program under a window manager (openbox) on a virtual display, driven with real X keys: every popup
# and window opened on top of another is transient for it; every window's frame lies wholly on the display
# and is in the same place on every visit; and a popup minimised through the window manager comes back
# when its window is activated, so the program is never left ignoring keys behind a popup nobody sees.
# Usage: drive_window_manager.sh BUILD_DIR WIDTHxHEIGHT
set -euo pipefail
build_dir="$(cd "$1" && pwd)"
size="$2"
screen_width=${size%x*}
screen_height=${size#*x}
work="$(mktemp -d)"
server=""
manager=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2> /dev/null || true
  [ -n "$manager" ] && kill "$manager" 2> /dev/null || true
  [ -n "$server" ] && kill "$server" 2> /dev/null || true
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "drive_window_manager ($size): $*" >&2
  exit 1
}
command -v openbox > /dev/null || fail "openbox is not installed (scripts/install-deps.sh installs it)"

# shellcheck source=start_xvfb.sh
source "$(dirname "$0")/start_xvfb.sh"
start_xvfb "$size" "$work"
export DISPLAY="$display"
openbox --config-file /dev/null > "$work/openbox.log" 2>&1 &
manager=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start: $(cat "$work/openbox.log")"

cd "$work"
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_ENABLE_HIGHDPI_SCALING \
  SDL_AUDIODRIVER=dummy "$build_dir/tuckbook" > "$work/program.log" 2>&1 &
program=$!

# Waits until the window with the keyboard focus has this title (or ends with it); its id lands in `window`.
window=""
focused() {
  local wanted=$1 name=""
  for _ in $(seq 100); do
    window=$(xdotool getwindowfocus 2> /dev/null || true)
    name=$(xdotool getwindowname "$window" 2> /dev/null || true)
    [[ "$name" == *"$wanted" ]] && return 0
    kill -0 "$program" 2> /dev/null || fail "the program ended while waiting for '$wanted'"
    sleep 0.1
  done
  fail "'$wanted' never had the focus (the focus is on '$name')"
}
keys() { xdotool key --delay 40 "$@"; }

# The frame of a window: its inner area (xwininfo) widened by the frame the window manager drew around it.
frame_of() {
  local x y width height left right top bottom
  read -r x y width height < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 }
    /Absolute upper-left Y/ { y = $4 } / Width:/ { w = $2 } / Height:/ { h = $2 } END { print x, y, w, h }')
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  [ -n "$bottom" ] || fail "the window manager framed no window $1"
  echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}
# The focused window's frame lies wholly on the display; a main window's frame is the same on every visit.
declare -A frames
placed() {
  local title=$1 frame x y width height
  focused "$title"
  # Right after the window appears its place may still be settling; the last one counts.
  sleep 0.3
  frame=$(frame_of "$window")
  read -r x y width height <<< "$frame"
  if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + width)) -gt "$screen_width" ] ||
    [ $((y + height)) -gt "$screen_height" ]; then
    fail "the frame of '$title' ($frame: x y width height) is not wholly on the display"
  fi
  if [ -n "${frames[$title]:-}" ] && [ "${frames[$title]}" != "$frame" ]; then
    fail "'$title' opened at $frame, after ${frames[$title]} before"
  fi
  frames[$title]=$frame
}
# The focused window is transient for this one.
transient_for() {
  local owner=$1 title=$2 for
  for=$(xprop -id "$window" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
  [ -n "$for" ] && [ $((for)) -eq $((owner)) ] ||
    fail "'$title' is transient for '${for:-nothing}', not for its window $(printf 0x%x "$owner")"
}

placed "Program Setup Wizard"
wizard=$window
keys Return Return Return Return
placed "Confirm Setup"
transient_for "$wizard" "Confirm Setup"
keys Return
placed "Welcome"
keys End
placed "Info"
info=$window
keys Return
placed "Donate"
transient_for "$info" "Donate"
keys Return
placed "Info"
keys End End End
placed "Enter Admin Password"
transient_for "$info" "Enter Admin Password"
xdotool type --delay 5 7061
keys Return
placed "Admin Control Panel"

# The tallest windows, each opened twice: where the frame was unknown at first, they moved between visits.
for visit in 1 2; do
  for window_key in 5:Items 4:Users 1:History; do
    keys "${window_key%%:*}"
    placed "${window_key#*:}"
    keys Escape
    placed "Admin Control Panel"
  done
done

# A popup minimised through the window manager: activating the window beneath brings it back, and it
# takes the keys again.
panel=$window
keys Escape
placed "Confirm Exit"
transient_for "$panel" "Confirm Exit"
popup=$window
xdotool windowminimize "$popup"
for _ in $(seq 50); do
  xprop -id "$popup" WM_STATE | grep -q Iconic && break
  sleep 0.1
done
xprop -id "$popup" WM_STATE | grep -q Iconic || fail "the popup was never minimised"
xdotool windowactivate "$panel" 2> /dev/null || true
placed "Confirm Exit"
[ "$window" = "$popup" ] || fail "another 'Confirm Exit' than the minimised one has the focus"
keys Escape
placed "Admin Control Panel"
keys 2
placed "Stats"
echo "drive_window_manager: every window on the $size display by its frame, popups tied to their windows"
