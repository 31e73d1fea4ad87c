#!/usr/bin/env bash
# The README's commands tried as a new user would: make run, make install into a home folder's ~/.local and
# into /usr/local and make uninstall, then the Debian packages with apt install and apt remove. Each installed program is started
# from its menu entry's command on a display (the window's class must be the menu entry's ID), and the
# books' options of the README run on the data that start made; no removal touches that data.
#
#   try_as_new_user.sh     after make package; /usr/local and apt need root or sudo
set -euo pipefail
cd "$(dirname "$0")/../.."

work=$(mktemp -d)
made_repository_data=no
cleanup() {
  [ "$made_repository_data" = no ] || rm -rf Data
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home"
unset XDG_DATA_HOME
mkdir -p "$HOME"
export SDL_AUDIODRIVER=dummy
app_id=example.wrenfold.Tuckbook

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
# Runs a command that must succeed, its output kept in $work/out.txt.
must() {
  "$@" > "$work/out.txt" 2>&1 || fail "$* ended with status $?: $(cat "$work/out.txt")"
}

# Starts a command on a display of its own, waits for the program's first window (the only one there) and
# prints its WM_CLASS; then ends the program (a child of the command, for make run).
cat > "$work/first_window.sh" << 'SCRIPT'
"$@" > /dev/null & program=$!
window=
for _ in $(seq 1200); do
  window=$(xdotool search --onlyvisible --name Tuckbook 2> /dev/null | head -1) && [ -n "$window" ] && break
  kill -0 "$program" 2> /dev/null || break
  sleep 0.1
done
[ -n "$window" ] && xprop -id "$window" WM_CLASS
pkill -TERM -P "$program" 2> /dev/null || true
kill "$program" 2> /dev/null || true
wait "$program" 2> /dev/null || true
SCRIPT
window_class_of() {
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/first_window.sh" "$@" 2> /dev/null || true
}

# Starts the installed program as its menu entry does, then runs the books' options on the data it made.
try_installed() {  # where, menu entry
  local where=$1 entry=$2
  local command
  command=$(sed -n 's/^Exec=//p' "$entry")
  [ "$(window_class_of "$command")" = "WM_CLASS(STRING) = \"tuckbook\", \"$app_id\"" ] ||
    fail "$where: the window of '$command' has not the class $app_id"
  [ -f "$HOME/.local/share/tuckbook/Data/Database.db" ] || fail "$where: the first start made no database"
  must tuckbook --version
  must tuckbook -h
  must tuckbook --check
  must tuckbook --backup
  must tuckbook --list-backups
  grep -q "/Database $(date +%F)[ .]" "$work/out.txt" || fail "$where: --list-backups lists no copy of today"
  must tuckbook --export-history "$work/history.csv"
  must tuckbook --restore "$(date +%F)"
}

# make run: the program from the repository's root, with its data in ./Data. It is built first, so that the
# wait for its window is not spent compiling.
must make program SKIP_DEPS=1
[ -e Data ] || made_repository_data=maybe
[ "$(window_class_of make run SKIP_DEPS=1)" = "WM_CLASS(STRING) = \"tuckbook\", \"$app_id\"" ] ||
  fail "make run showed no window of the class $app_id"
[ "$made_repository_data" = no ] || made_repository_data=yes
[ -f Data/Database.db ] || fail "make run made no ./Data/Database.db"

# make install PREFIX=~/.local, then make uninstall.
must make install PREFIX="$HOME/.local" SKIP_DEPS=1
PATH="$HOME/.local/bin:$PATH" try_installed "make install" "$HOME/.local/share/applications/$app_id.desktop"
must make uninstall PREFIX="$HOME/.local" SKIP_DEPS=1
left=$(cd "$HOME/.local" && find . -type f | grep -v '^\./share/tuckbook/' || true)
[ -z "$left" ] || fail "make uninstall left: $left"
[ -f "$HOME/.local/share/tuckbook/Data/Database.db" ] || fail "make uninstall removed the user's data"
[ ! -e "$HOME/.local/libexec/tuckbook" ] || fail "make uninstall left $HOME/.local/libexec/tuckbook"

# make install into /usr/local (through sudo when not root), then make uninstall.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
if [ -e /usr/local/bin/tuckbook ] || [ -e /usr/local/libexec/tuckbook ]; then
  fail "a Tuckbook is installed in /usr/local already; this check leaves it alone"
else
  must make install SKIP_DEPS=1
  [ "$(/usr/local/bin/tuckbook --version)" = "$(./build/tuckbook --version)" ] ||
    fail "make install: /usr/local/bin/tuckbook is not this version"
  must make uninstall SKIP_DEPS=1
  [ ! -e /usr/local/bin/tuckbook ] && [ ! -e /usr/local/libexec/tuckbook ] ||
    fail "make uninstall left the program in /usr/local"
fi

# apt install of the packages, then apt remove.
rm -rf "$HOME/.local/share/tuckbook"
must "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt install -y ./build-package/tuckbook_*.deb \
  ./build-package/tuckbook-dbgsym_*.deb
[ "$(command -v tuckbook)" = /usr/bin/tuckbook ] || fail "apt install: tuckbook is not /usr/bin/tuckbook"
man -w tuckbook > /dev/null 2>&1 || fail "apt install: man tuckbook finds no page"
try_installed "apt install" "/usr/share/applications/$app_id.desktop"
must "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt remove -y tuckbook
[ ! -e /usr/bin/tuckbook ] && [ ! -e /usr/libexec/tuckbook ] || fail "apt remove left the program"
! dpkg-query -W -f='${Status}' tuckbook-dbgsym 2> /dev/null | grep -q 'install ok installed' ||
  fail "apt remove left tuckbook-dbgsym"
[ -f "$HOME/.local/share/tuckbook/Data/Database.db" ] || fail "apt remove removed the user's data"

if [ "$failures" -ne 0 ]; then
  echo "$failures new-user check(s) failed"
  exit 1
fi
echo "tried as a new user: make run, make install, make uninstall, apt install and apt remove all did their part"
