#!/usr/bin/env bash
# The Debian package that make package builds holds the installed tree, and depends on what the program
# loads: the libraries it links (found by dpkg-shlibdeps) and the sound library it loads at run time.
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
  ./usr/share/doc/tuckbook/copyright; do
  grep -qx "$file" <<< "$files" || fail "the package lacks $file"
done
for pattern in '^./usr/share/applications/.*\.desktop$' '^./usr/share/metainfo/.*\.metainfo\.xml$' \
  '^./usr/share/icons/hicolor/256x256/apps/.*\.png$'; do
  grep -q "$pattern" <<< "$files" || fail "the package has no file like $pattern"
done

depends=$(dpkg-deb -f "$package" Depends)
for dependency in libqt6widgets6 libsqlite3-0 libyaml-cpp0.7 libsodium23 libsdl2-mixer-2.0-0 fonts-dejavu-core; do
  grep -q "\b$dependency\b" <<< "$depends" || fail "the package does not depend on $dependency: $depends"
done

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "package $(basename "$package"): every check passed"
