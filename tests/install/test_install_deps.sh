#!/usr/bin/env bash
# scripts/install-deps.sh against stand-ins for apt-get, dpkg-query, id and sudo: what it runs, and the one
# line it gives where it cannot install.
#
#   test_install_deps.sh <source folder>
set -euo pipefail
script="$1/scripts/install-deps.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# A folder of commands holding only what the script needs besides the stand-ins.
tools="$work/tools"
mkdir -p "$tools"
for tool in bash env grep cat; do
  ln -s "$(command -v "$tool")" "$tools/$tool"
done
stand_in() {  # name, body
  printf '#!%s\n%s\n' "$(command -v bash)" "$2" > "$tools/$1"
  chmod +x "$tools/$1"
}
log="$work/log"
# Every package is missing except cmake; apt-get logs how it was called and what it saw.
stand_in dpkg-query '[ "${@: -1}" = cmake ] && printf "install ok installed"; exit 0'
stand_in apt-get 'echo "apt-get $* | DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-unset}" >> '"$log"
# sudo drops the caller's environment, as the real one does.
stand_in sudo 'echo "sudo $1 $2" >> '"$log"'; exec env -i PATH="$PATH" "$@"'

run() {  # user id; the script's status, standard error and log land in status, errors and calls
  stand_in id "echo $1"
  rm -f "$log"
  status=0
  errors=$(DEBIAN_FRONTEND= PATH="$tools" bash "$script" 2>&1 > /dev/null) || status=$?
  calls=$(cat "$log" 2> /dev/null || true)
}

# As a user: through sudo, with DEBIAN_FRONTEND kept, and only the missing packages.
run 1000
[ "$status" -eq 0 ] || fail "as a user: status $status ($errors)"
grep -q "^sudo env DEBIAN_FRONTEND=noninteractive$" <<< "$calls" || fail "as a user, no sudo env: $calls"
[ "$(grep -c '| DEBIAN_FRONTEND=noninteractive$' <<< "$calls")" -eq 2 ] || fail "apt-get lost DEBIAN_FRONTEND: $calls"
grep -q "^apt-get install .*qt6-base-dev" <<< "$calls" || fail "qt6-base-dev not installed: $calls"
if grep -q "^apt-get install .* cmake " <<< "$calls"; then fail "cmake installed again: $calls"; fi

# As root: no sudo.
run 0
[ "$status" -eq 0 ] || fail "as root: status $status"
if grep -q "^sudo" <<< "$calls"; then fail "root used sudo: $calls"; fi
grep -q "^apt-get install .* | DEBIAN_FRONTEND=noninteractive$" <<< "$calls" || fail "as root: $calls"

# Neither root nor sudo: one line naming what to install, status 1, nothing run.
rm "$tools/sudo"
run 1000
[ "$status" -eq 1 ] || fail "without sudo: status $status"
[ "$(wc -l <<< "$errors")" -eq 1 ] || fail "without sudo, more than one line: $errors"
grep -q "needs root, and sudo is not here.*by hand: .*qt6-base-dev" <<< "$errors" || fail "without sudo: $errors"
[ -z "$calls" ] || fail "without sudo, ran: $calls"

# No apt at all: one line naming every package, status 1.
rm "$tools/apt-get"
run 0
[ "$status" -eq 1 ] || fail "without apt: status $status"
[ "$(wc -l <<< "$errors")" -eq 1 ] || fail "without apt, more than one line: $errors"
grep -q "apt-get and dpkg-query are not here.*by hand: build-essential cmake .*libsdl2-mixer-dev" <<< "$errors" ||
  fail "without apt: $errors"

if [ "$failures" -ne 0 ]; then
  echo "$failures install-deps check(s) failed"
  exit 1
fi
echo "install-deps.sh: every check passed"
