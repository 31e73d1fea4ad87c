#!/usr/bin/env bash
# Takes the pictures of every window and popup on a virtual display of the given size, as make screenshots
# does, and checks that every window lies wholly inside the display and, given a folder of reference
# pictures, that every picture looks as its reference does.
#
# The references are the pictures in grey at a quarter of their size, which keeps them small: a moved
# element, a changed text or colour, a text cut short differ by far more than the 3 % allowed, while the
# toolkit smooths the edges of its large letters a little differently from run to run (under load), which
# differs by less than 1 %. To renew them: make screenshots, then the convert line below for each picture.
# Usage: check_screenshots.sh BUILD_DIR WIDTHxHEIGHT [REFERENCE_FOLDER]
set -euo pipefail
build_dir="$1"
size="$2"
references="${3:-}"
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

# shellcheck source=start_xvfb.sh
source "$(dirname "$0")/start_xvfb.sh"
start_xvfb "$size" "$output"
mkdir "$output/pictures"
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_ENABLE_HIGHDPI_SCALING \
  DISPLAY="$display" SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp" \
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
thumbnail() {
  convert "$1" -colorspace gray -filter box -resize 25% -depth 8 -strip "$2"
}
if [ -n "$references" ]; then
  names() { (cd "$1" && ls -- *.png); }
  if ! diff -u <(names "$references") <(names "$output/pictures") >&2; then
    echo "the pictures taken (+) are not those of the references (-)" >&2
    status=1
  fi
  for reference in "$references"/*.png; do
    name=$(basename "$reference")
    [ -f "$output/pictures/$name" ] || continue
    thumbnail "$output/pictures/$name" "$output/thumbnail.png"
    # The largest difference of one pixel, as a fraction of full scale; a size of its own fails too.
    difference=$(compare -metric PAE "$reference" "$output/thumbnail.png" null: 2>&1 || true)
    fraction=$(sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p' <<< "$difference")
    if [ -z "$fraction" ] || ! awk -v f="$fraction" 'BEGIN { exit !(f <= 0.03) }'; then
      echo "$name differs from its reference: $difference" >&2
      status=1
    fi
  done
fi
if [ "$status" -eq 0 ]; then
  echo "$pictures windows inside the $size display${references:+, each as its reference}"
fi
exit "$status"
