#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over the program's own sources, in parallel, with the
# compile commands of a configured build; fails on any finding.
#   bash scripts/clang-tidy.sh [BUILD_DIR] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${2:-$(nproc)}
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
    echo "clang-tidy is not installed (Debian: clang-tidy)" >&2
    exit 1
fi
if [ ! -f "$build/compile_commands.json" ]; then
    echo "$build/compile_commands.json is missing: configure the build first (make configure)" >&2
    exit 1
fi
# Generated sources (the build's own get_license_agreement.cpp) and the tools that run at build time are
# not the program's code.
find data forms ui testing windows app -name '*.cpp' -not -path 'windows/entry/tools/*' -not -path 'app/screenshots/*' |
    sort | xargs -P "$jobs" -n 1 "$tidy" -p "$build" --quiet 2>/dev/null
