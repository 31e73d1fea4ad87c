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
trap 'rm -rf "$output"' EXIT
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_ENABLE_HIGHDPI_SCALING \
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 ${size}x24" "$build_dir/tuckbook_screenshots" "$output" > /dev/null

pictures=$(wc -l < "$output/windows.txt")
if [ "$pictures" -eq 0 ]; then
  echo "no window was pictured" >&2
  exit 1
fi
status=0
if grep -q 'OUTSIDE$' "$output/windows.txt"; then
  echo "windows not wholly inside the $size display (name, x, y, width, height):" >&2
  grep 'OUTSIDE$' "$output/windows.txt" >&2
  status=1
fi
if [ -n "$reference" ] && ! diff -u "$reference" "$output/pixels.txt" >&2; then
  echo "the pictures above (+) differ from the reference (-)" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "$pictures windows inside the $size display${reference:+, pixels as the reference}"
exit "$status"
