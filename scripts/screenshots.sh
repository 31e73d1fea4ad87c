#!/usr/bin/env bash
# Pictures of every window on a virtual 1920 x 1080 display, into BUILD_DIR/screenshots/ (make screenshots).
set -euo pipefail
build_dir="${1:-build}"
cmake --build "$build_dir" --target tuckbook_screenshots
output="$build_dir/screenshots"
mkdir -p "$output"
# A real X display, so that the windows are drawn as a person sees them; sounds stay silent.
env -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy \
  xvfb-run -a -s "-screen 0 1920x1080x24" "$build_dir/tuckbook_screenshots" "$output"
