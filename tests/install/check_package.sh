#!/usr/bin/env bash
# The Debian package that make package builds holds the installed tree, and depends on what the program
# loads: the libraries it links (found by dpkg-shlibdeps) and the sound and PostgreSQL client libraries it
# loads at run time. Its program is stripped but for its functions' names (for the crash logs), its debug
# information in the tuckbook-dbgsym package beside it, and Debian's checker (lintian, pedantic) finds no
# error and no warning in either.
#
#   check_package.sh <package.deb>
set -euo pipefail
package=$1

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

files=$(dpkg-deb -c "$package" | awk '{print $6}')
for file in ./usr/bin/tuckbook ./usr/libexec/tuckbook/tuckbook ./usr/share/man/man1/tuckbook.1.gz \
  ./usr/share/doc/tuckbook/copyright ./usr/share/doc/tuckbook/changelog.gz; do
  grep -qx "$file" <<< "$files" || fail "the package lacks $file"
done
for pattern in '^./usr/share/applications/.*\.desktop$' '^./usr/share/metainfo/.*\.metainfo\.xml$' \
  '^./usr/share/icons/hicolor/256x256/apps/.*\.png$' '^./usr/share/icons/hicolor/scalable/apps/.*\.svg$'; do
  grep -q "$pattern" <<< "$files" || fail "the package has no file like $pattern"
done

depends=$(dpkg-deb -f "$package" Depends)
for dependency in libqt6widgets6 libqt6charts6 libsqlite3-0 libpq5 libyaml-cpp0.7 libsodium23 libsdl2-mixer-2.0-0 fonts-dejavu-core; do
  grep -q "\b$dependency\b" <<< "$depends" || fail "the package does not depend on $dependency: $depends"
done
recommends=$(dpkg-deb -f "$package" Recommends)
grep -q "\bfonts-noto-cjk\b" <<< "$recommends" || fail "the package does not recommend a CJK font: $recommends"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$package" "$work/package"
program="$work/package/usr/libexec/tuckbook/tuckbook"
unstripped=$(readelf -S "$program" | grep -oE ' \.(symtab|debug_[a-z]+|comment) ' || true)
[ -z "$unstripped" ] || fail "the packaged program is not stripped: it has" $unstripped

# Without the debug package, a crash log still names the functions of the stack trace.
mkdir -p "$work/data/Data"
echo 'Admin Password: [unclosed' > "$work/data/Data/Settings.yaml"
(cd "$work/data" && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$program" > /dev/null 2> "$work/crash.txt") &&
  fail "the packaged program started on damaged settings"
grep -qE '# program\(\) (in|at) ' "$work/crash.txt" ||
  fail "the packaged program's crash report names no function: $(head -5 "$work/crash.txt")"

# The debug package: the program's debug information under its build ID, for this very version.
version=$(dpkg-deb -f "$package" Version)
debug_package="$(dirname "$package")/tuckbook-dbgsym_${version}_$(dpkg-deb -f "$package" Architecture).deb"
build_id=$(readelf -n "$program" | sed -n 's/^ *Build ID: *//p')
if [ ! -f "$debug_package" ]; then
  fail "there is no debug package $debug_package"
else
  expect_field() {  # field, expected value
    [ "$(dpkg-deb -f "$debug_package" "$1")" = "$2" ] ||
      fail "the debug package's $1 is [$(dpkg-deb -f "$debug_package" "$1")], not [$2]"
  }
  expect_field Depends "tuckbook (= $version)"
  expect_field Build-Ids "$build_id"
  dpkg-deb -x "$debug_package" "$work/debug"
  debug_file="$work/debug/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"
  if [ ! -f "$debug_file" ]; then
    fail "the debug package lacks the program's debug file ${debug_file#"$work/debug"}"
  elif ! grep -q ' \.debug_info ' <<< "$(readelf -S "$debug_file" 2> /dev/null)"; then
    fail "the debug file holds no debug information"
  fi
fi

for checked in "$package" "$debug_package"; do
  [ -f "$checked" ] || continue
  lintian --fail-on none -EvIL +pedantic "$checked" > "$work/lintian.txt" 2>&1 || fail "lintian did not run: $(cat "$work/lintian.txt")"
  if grep -E '^[EW]: ' "$work/lintian.txt"; then
    fail "lintian finds errors or warnings in $(basename "$checked")"
  fi
  grep '^I: ' "$work/lintian.txt" || true  # the remarks stay in the log, for a look
done

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "package $(basename "$package"): every check passed"
