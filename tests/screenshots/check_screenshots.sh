#!/usr/bin/env bash
# Takes the pictures of every window and popup on a virtual display of the given size, as make screenshots
# does, and checks that every window lies wholly inside the display and, given a reference, that every
# picture has the reference's pixels.
# Usage: check_screenshots.sh BUILD_DIR WIDTHxHEIGHT [REFERENCE_PIXELS]
set -euo pipefail
build_dir="$1"
size="$2"
reference="${3:-}"
output="$(mktemp -d)"
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2> /dev/null || true
    wait "$server" 2> /dev/null || true
  fi
  rm -rf "$output"
}
trap cleanup EXIT

# An X server of its own, on a display number the server picks itself: two servers started at once (other
# builds' tests) never share one, and the pictures are never drawn on someone else's display.
exec 3> "$output/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp > "$output/xvfb.log" 2>&1 &
server=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$output/display" ] && break
  sleep 0.1
done
if ! [ -s "$output/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$output/xvfb.log" >&2
  exit 1
fi
display=":$(head -n 1 "$output/display")"
mkdir "$output/pictures"
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_ENABLE_HIGHDPI_SCALING \
  DISPLAY="$display" SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp" \
  "$build_dir/tuckbook_screenshots" "$output/pictures" > /dev/null
places="$output/pictures/windows.txt"
pictures=$(wc -l < "$places")
if [ "$pictures" -eq 0 ]; then
  echo "no window was pictured" >&2
  exit 1
fi
status=0
if grep -q 'OUTSIDE$' "$places"; then
  echo "windows not wholly inside the $size display (name, x, y, width, height):" >&2
  grep 'OUTSIDE$' "$places" >&2
  status=1
fi
if [ -n "$reference" ] && ! diff -u "$reference" "$output/pictures/pixels.txt" >&2; then
  echo "the pictures above (+) differ from the reference (-)" >&2
  status=1
fi
if [ "$status" -eq 0 ]; then
  echo "$pictures windows inside the $size display${reference:+, pixels as the reference}"
fi
exit "$status"
