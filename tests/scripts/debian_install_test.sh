#!/usr/bin/env bash
# scripts/debian-install.sh as a user who is not root, on a system without sudo: it installs
# nothing, says so first and then what to do instead, naming the packages. Needs root to become another
# user; skipped otherwise (exit 77).
set -uo pipefail
installer=$(cd "$(dirname "$0")/../../scripts" && pwd)/debian-install.sh
[ "$(id -u)" -eq 0 ] || { echo "needs root to run as another user"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
# The checkout may lie in a folder that only root can enter: the other user runs a copy.
cp "$installer" "$work/debian-install.sh"
installer=$work/debian-install.sh
# Every command of /usr/bin but sudo; apt-get records that it ran.
mkdir "$work/bin"
for tool in /usr/bin/*; do
  case ${tool##*/} in sudo | apt-get) ;; *) ln -s "$tool" "$work/bin/" ;; esac
done
printf '#!/bin/sh\ntouch %q/apt-get-ran\n' "$work" >"$work/bin/apt-get"
chmod +x "$work/bin/apt-get"

output=$(env -i PATH="$work/bin" HOME="$work" setpriv --reuid=65534 --regid=65534 --clear-groups \
  bash "$installer" libgtk-3-dev xvfb 2>&1)
status=$?
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }
((status == 1)) || fail "exit status $status"
# It begins with what it will not do, and never says it is installing.
[[ $output == "Not installing the Debian packages libgtk-3-dev xvfb: "* ]] ||
  fail "begins with \"${output%%$'\n'*}\""
grep -qF "Installing Debian packages" <<<"$output" && fail "says it is installing"
[ ! -e "$work/apt-get-ran" ] || fail "apt-get ran"
for text in "sudo is not installed" "apt-get install --no-install-recommends libgtk-3-dev xvfb" \
  "apt-get install sudo" "run the set-up as root"; do
  grep -qF -- "$text" <<<"$output" || fail "no \"$text\""
done
((failed)) && echo "$output" >&2
exit "$failed"
