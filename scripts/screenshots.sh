#!/usr/bin/env bash
# Pictures of every window on a virtual display, 1920 x 1080 unless a size is given, into
# BUILD_DIR/screenshots/ (make screenshots), or BUILD_DIR/screenshots-WIDTHxHEIGHT/ for another size.
# Usage: screenshots.sh [BUILD_DIR] [WIDTHxHEIGHT]
set -euo pipefail
build_dir="${1:-build}"
size="${2:-1920x1080}"
if ! [[ "$size" =~ ^[0-9]+x[0-9]+$ ]]; then
  echo "screenshots.sh: the size must read WIDTHxHEIGHT, such as 1366x768" >&2
  exit 2
fi
cmake --build "$build_dir" --target tuckbook_screenshots
output="$build_dir/screenshots"
if [ "$size" != 1920x1080 ]; then
  output="$build_dir/screenshots-$size"
fi
rm -rf "$output"
mkdir -p "$output"
# A real X display, so that the windows are drawn (and scaled) as a person sees them; sounds stay silent.
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_ENABLE_HIGHDPI_SCALING \
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 ${size}x24" "$build_dir/tuckbook_screenshots" "$output"
