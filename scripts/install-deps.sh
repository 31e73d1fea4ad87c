#!/usr/bin/env bash
# Installs the Debian packages that building, running, testing and packaging need, and only those missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev libxcb-randr0-dev libsqlite3-dev libpq-dev libyaml-cpp-dev libsodium-dev libsdl2-mixer-dev libboost-stacktrace-dev
  libgtest-dev libgmock-dev libbenchmark-dev sqlite3 postgresql
  fonts-dejavu-core fonts-noto-cjk xvfb xauth x11-utils openbox imagemagick xdotool clang-format clang-tidy
  libxcb-damage0-dev strace
  qt6-svg-dev desktop-file-utils appstream dpkg-dev file lintian mandoc man-db librsvg2-bin xz-utils
)

by_hand() {
  echo "install-deps.sh: $1; install these Debian 12 packages (or your system's equivalents) by hand: $2" \
    "- then run make with SKIP_DEPS=1." >&2
  exit 1
}

if ! command -v dpkg-query > /dev/null || ! command -v apt-get > /dev/null; then
  by_hand "apt-get and dpkg-query are not here" "${packages[*]}"
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2> /dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# sudo clears the environment, so the setting that keeps apt from asking questions goes through env.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo > /dev/null; then
    by_hand "installing needs root, and sudo is not here" "${missing[*]}"
  fi
  as_root=(sudo "${as_root[@]}")
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
