#!/usr/bin/env bash
# The install tree in a temporary prefix holds every file a desktop program needs, each validated by the
# desktop's own tools; the installed launcher runs the program in the user's data folder.
#
#   test_install_tree.sh <build folder> <application ID> <version> <source folder>
set -euo pipefail
build=$1 app_id=$2 version=$3 source=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix with space"
cmake --install "$build" --prefix "$prefix" > /dev/null

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
expect_equal() {  # what, expected, actual
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

# Every installed file, and nothing else.
icon_sizes="16 24 32 48 64 128 256 512"
expected_files=$(
  printf '%s\n' bin/tuckbook libexec/tuckbook/tuckbook "share/applications/$app_id.desktop" \
    share/doc/tuckbook/changelog.gz share/doc/tuckbook/copyright "share/icons/hicolor/scalable/apps/$app_id.svg"
  for size in $icon_sizes; do echo "share/icons/hicolor/${size}x$size/apps/$app_id.png"; done
  printf '%s\n' share/man/man1/tuckbook.1.gz "share/metainfo/$app_id.metainfo.xml"
)
expected_files=$(sort <<< "$expected_files")
expect_equal "installed files" "$expected_files" "$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)"
for program in bin/tuckbook libexec/tuckbook/tuckbook; do
  [ -x "$prefix/$program" ] || fail "$program is not executable"
done

# The sound library and its codecs are loaded once the first window is up, never at exec.
if readelf -d "$prefix/libexec/tuckbook/tuckbook" | grep -q 'NEEDED.*SDL'; then
  fail "the program links SDL, which would load its codec libraries before the first window"
fi

desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
expect_equal "menu entry's command" "Exec=tuckbook" "$(grep '^Exec=' "$prefix/share/applications/$app_id.desktop")"
expect_equal "menu entry's icon" "Icon=$app_id" "$(grep '^Icon=' "$prefix/share/applications/$app_id.desktop")"
# A task bar ties the window to its menu entry by the window's class, which the program sets to the ID.
expect_equal "menu entry's window class" "StartupWMClass=$app_id" \
  "$(grep '^StartupWMClass=' "$prefix/share/applications/$app_id.desktop")"
# Pedantic: only remarks that are not warnings pass (for this ID: its capital letter, and a domain the
# checker does not know as one).
appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" > "$work/appstream.txt" ||
  fail "appstreamcli validate: $(cat "$work/appstream.txt")"
if grep -q '^[EW]:' "$work/appstream.txt"; then
  fail "appstreamcli validate --pedantic warns: $(cat "$work/appstream.txt")"
fi
for screenshot in welcome store_user_item_selected admin_control_panel; do
  grep -q "/$screenshot.png</image>" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "the AppStream data lacks the README's screenshot $screenshot"
  [ -f "$source/docs/screenshots/$screenshot.png" ] || fail "docs/screenshots/$screenshot.png is missing"
done
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
  fail "the AppStream data does not launch the menu entry"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
  fail "the AppStream data does not name version $version"

# The menu icons are the program's own window icon: the same picture at 256 pixels, each PNG of its size,
# and the scalable one the same drawing (rendered, it differs from the PNG only in a few edge pixels).
icons="$prefix/share/icons/hicolor"
cmp -s "$icons/256x256/apps/$app_id.png" "$build/assets/pictures/icon_tuckbook.png" ||
  fail "the menu icon is not the window icon"
for size in $icon_sizes; do
  expect_equal "$size-pixel icon's PNG size" "$(printf '%08x%08x' "$size" "$size")" \
    "$(od -An -tx1 -j16 -N8 "$icons/${size}x$size/apps/$app_id.png" | tr -d ' \n')"
done
for size in 256 512; do
  rsvg-convert -w "$size" -h "$size" "$icons/scalable/apps/$app_id.svg" -o "$work/svg_$size.png"
  differing=$(compare -metric AE -fuzz 10% "$work/svg_$size.png" "$icons/${size}x$size/apps/$app_id.png" null: 2>&1 || true)
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -lt $((size * size / 100)) ] ||
    fail "the scalable icon at $size pixels is not the PNG icon: $differing pixels differ"
done

zcat "$prefix/share/man/man1/tuckbook.1.gz" | grep -q '^\.TH TUCKBOOK 1 .*"Tuckbook v'"$version"'"' ||
  fail "the man page does not name the program and its version"
zcat "$prefix/share/man/man1/tuckbook.1.gz" > "$work/tuckbook.1"
lint=$(mandoc -T lint -W style "$work/tuckbook.1" 2>&1) || fail "mandoc -T lint: $lint"

# The changelog in Debian's format, its newest entry this version; the copyright in Debian's machine-readable
# format, naming the holder and the licence that Debian keeps.
expect_equal "changelog's version" "$version" \
  "$(zcat "$prefix/share/doc/tuckbook/changelog.gz" | dpkg-parsechangelog -l - -S Version)"
copyright="$prefix/share/doc/tuckbook/copyright"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
  fail "the copyright file is not machine-readable"
grep -qE '^Copyright: [0-9]{4} [^ ]' "$copyright" || fail "the copyright file names no holder"
grep -q '/usr/share/common-licenses/Apache-2.0' "$copyright" || fail "the copyright file names no licence file"

# The installed program itself answers, through the launcher too, without making any data folder.
export HOME="$work/home"
unset XDG_DATA_HOME
mkdir -p "$HOME"
expect_equal "program's version" "Tuckbook v$version" "$("$prefix/libexec/tuckbook/tuckbook" --version)"
expect_equal "launcher's version" "Tuckbook v$version" "$("$prefix/bin/tuckbook" --version)"
[ ! -e "$HOME/.local" ] || fail "the launcher made a data folder for --version"

# The launcher's data folder, with a stand-in program that tells where it was started.
stand_in="$work/stand in"
mkdir -p "$stand_in/bin" "$stand_in/libexec/tuckbook"
cp "$prefix/bin/tuckbook" "$stand_in/bin/tuckbook"
printf '#!/bin/sh\necho "$PWD|$#|$*"\n' > "$stand_in/libexec/tuckbook/tuckbook"
chmod +x "$stand_in/libexec/tuckbook/tuckbook"
ln -s "$stand_in/bin/tuckbook" "$work/linked tuckbook"  # as a menu or a package may link it
launcher="$stand_in/bin/tuckbook"

mode_of() { stat -c %a "$1"; }

expect_equal "default data folder" "$HOME/.local/share/tuckbook|0|" "$("$launcher")"
expect_equal "default folder's mode" "700" "$(mode_of "$HOME/.local/share/tuckbook")"
expect_equal "through a link" "$HOME/.local/share/tuckbook|0|" "$("$work/linked tuckbook")"

expect_equal "XDG_DATA_HOME" "$work/xdg data/tuckbook|0|" "$(XDG_DATA_HOME="$work/xdg data" "$launcher")"
expect_equal "XDG folder's mode" "700" "$(mode_of "$work/xdg data/tuckbook")"
expect_equal "a relative XDG_DATA_HOME is ignored" "$HOME/.local/share/tuckbook|0|" \
  "$(cd "$work" && XDG_DATA_HOME="relative" "$launcher")"
[ ! -e "$work/relative" ] || fail "a relative XDG_DATA_HOME made a folder"

# A folder that exists is used as it is: its data and its mode stay.
mkdir -p "$work/kept/tuckbook/Data"
chmod 750 "$work/kept/tuckbook"
echo ledger > "$work/kept/tuckbook/Data/Database.db"
expect_equal "existing folder" "$work/kept/tuckbook|0|" "$(XDG_DATA_HOME="$work/kept" "$launcher")"
expect_equal "existing folder's mode" "750" "$(mode_of "$work/kept/tuckbook")"
expect_equal "existing data" "ledger" "$(cat "$work/kept/tuckbook/Data/Database.db")"

# Arguments go to the program as they are, from where the launcher was started, with no folder made.
expect_equal "arguments" "$work|2|--version two words" \
  "$(cd "$work" && XDG_DATA_HOME="$work/unmade" "$launcher" --version "two words")"
[ ! -e "$work/unmade" ] || fail "arguments made a data folder"

# The books' options run in the data folder, a file to export named from where the command is given; a
# data folder that does not exist is not made for them.
expect_equal "books option" "$work/kept/tuckbook|1|--check" \
  "$(cd "$work" && XDG_DATA_HOME="$work/kept" "$launcher" --check)"
expect_equal "export file" "$work/kept/tuckbook|2|--export-history $work/out dir/books.csv" \
  "$(cd "$work" && XDG_DATA_HOME="$work/kept" "$launcher" --export-history "out dir/books.csv")"
expect_equal "absolute export file" "$work/kept/tuckbook|2|--export-history /tmp/books.csv" \
  "$(cd "$work" && XDG_DATA_HOME="$work/kept" "$launcher" --export-history /tmp/books.csv)"
expect_equal "journal file" "$work/kept/tuckbook|2|--export-journal $work/journal.csv" \
  "$(cd "$work" && XDG_DATA_HOME="$work/kept" "$launcher" --export-journal journal.csv)"
if message=$(XDG_DATA_HOME="$work/unmade" "$launcher" --list-backups 2>&1); then
  fail "a books option ran without a data folder"
fi
expect_equal "books option without a folder" "tuckbook: $work/unmade/tuckbook does not exist" "$message"
[ ! -e "$work/unmade" ] || fail "a books option made a data folder"

# Without any home there is nowhere to keep the data: one clear line and a failure.
if message=$(env -u HOME -u XDG_DATA_HOME "$launcher" 2>&1); then
  fail "the launcher started without a home"
fi
expect_equal "no home" "tuckbook: neither XDG_DATA_HOME nor HOME is set, so there is no data folder to start in." "$message"

# The launcher tells the program to keep its crash logs with the data.
printf '#!/bin/sh\necho "${TUCKBOOK_CRASH_LOGS_IN_DATA:-unset}"\n' > "$stand_in/libexec/tuckbook/tuckbook"
expect_equal "crash logs with the data" "1" "$(XDG_DATA_HOME="$work/kept" "$launcher")"

# Started by the menu entry's command on a display, the installed program's window has the menu entry's ID
# as its class, so that a task bar shows it as that entry.
cat > "$work/window_class.sh" << 'EOF'
PATH="$1/bin:$PATH" tuckbook & program=$!
window=
for _ in $(seq 600); do
  window=$(xdotool search --onlyvisible --pid "$program" 2> /dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] && xprop -id "$window" WM_CLASS
kill "$program"
EOF
window_class=$(XDG_DATA_HOME="$work/desktop" SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/window_class.sh" "$prefix" 2> /dev/null || true)
expect_equal "window class" "WM_CLASS(STRING) = \"tuckbook\", \"$app_id\"" "$window_class"

if [ "$failures" -ne 0 ]; then
  echo "$failures install check(s) failed"
  exit 1
fi
echo "install tree and launcher: every check passed"
