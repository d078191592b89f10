#!/usr/bin/env bash
# The set-up's choice of Node.js (scripts/node-env.sh), each case on a PATH of its own that
# has no other node or npm: a node 18 gets the pinned Node.js 20 fetched and used, a node 20
# is used as it is, and with no node at all Debian's nodejs and npm are installed (a fake
# apt-get that records its call and provides a node 18) before the pinned one is fetched.
set -uo pipefail
helper=$(cd "$(dirname "$0")/../../scripts" && pwd)/node-env.sh
pinned_source=$(dirname "$helper")/../third_party/node
real_node=$(command -v node)
real_npm=$(command -v npm)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every command of /usr/bin but Node.js's own.
mkdir "$work/system"
for tool in /usr/bin/*; do
  case ${tool##*/} in node | nodejs | npm | npx | corepack) ;; *) ln -s "$tool" "$work/system/" ;; esac
done

passed=0
failed=0
check() { # name, then the test command
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name" >&2
  fi
}

# A node that reports the given version and otherwise runs the real one, so npm still works.
fake_node() { # bin folder, version
  printf '#!/bin/sh\ncase "$1" in --version | -v) echo %s; exit 0 ;; esac\nexec %q "$@"\n' \
    "$2" "$real_node" >"$1/node"
  chmod +x "$1/node"
}

new_case() { # name: makes $work/NAME with bin/ and a copy of the pinned package folder
  mkdir -p "$work/$1/bin" "$work/$1/pinned"
  cp "$pinned_source/package.json" "$pinned_source/package-lock.json" "$work/$1/pinned/"
}

# Runs the helper sourced, as the scripts do, and prints the chosen node, its version and npm.
choose() { # case name
  env -i HOME="$HOME" PATH="$work/$1/bin:$work/system" QUILLMARK_NODE_DIR="$work/$1/pinned" \
    npm_config_cache="${npm_config_cache:-$HOME/.npm}" bash -c '
      set -euo pipefail
      source "$1"
      quillmark_use_node >&2
      command -v node; node --version; command -v npm' bash "$helper"
}

which_node() { # case name
  env -i HOME="$HOME" PATH="$work/$1/bin:$work/system" QUILLMARK_NODE_DIR="$work/$1/pinned" \
    bash "$helper" --which
}

expect_pinned() { # case name, helper output
  local pinned=$work/$1/pinned/node_modules/.bin
  mapfile -t got <<<"$2"
  [ "${got[0]:-}" = "$pinned/node" ] && [[ ${got[1]:-} == v20.* ]] && [ "${got[2]:-}" = "$pinned/npm" ] &&
    [ "$(which_node "$1")" = "$pinned/node" ] || {
    echo "expected the pinned Node.js 20 in $pinned, got: ${got[*]}" >&2
    return 1
  }
}

# A node 18 on the PATH.
new_case old
fake_node "$work/old/bin" v18.20.4
ln -s "$real_npm" "$work/old/bin/npm"
out=$(choose old)
check "node 18: the pinned Node.js 20 is fetched and used" expect_pinned old "$out"
out=$(choose old 2>&1)
check "node 18: a second run fetches nothing" eval '! grep -q Fetching <<<"$out"'

# A node 20 on the PATH.
new_case new
fake_node "$work/new/bin" v20.11.1
ln -s "$real_npm" "$work/new/bin/npm"
out=$(choose new)
check "node 20: the system's is used" test "$(head -1 <<<"$out")" = "$work/new/bin/node"
check "node 20: --which names it" test "$(which_node new)" = "$work/new/bin/node"
check "node 20: nothing is fetched" test ! -e "$work/new/pinned/node_modules"

# No node at all: apt-get (as root, or sudo) installs Debian's node 18 and npm.
new_case none
mkdir "$work/none/debian"
fake_node "$work/none/debian" v18.20.4
ln -s "$real_npm" "$work/none/debian/npm"
cat >"$work/none/bin/apt-get" <<FAKE
#!/bin/sh
echo "\$*" >>"$work/none/apt.log"
[ "\$1" = install ] || exit 0
for package; do
  case \$package in
    nodejs) cp "$work/none/debian/node" "$work/none/bin/" ;;
    npm) cp -P "$work/none/debian/npm" "$work/none/bin/" ;;
  esac
done
FAKE
printf '#!/bin/sh\nexec "$@"\n' >"$work/none/bin/sudo"
chmod +x "$work/none/bin/apt-get" "$work/none/bin/sudo"
check "no node: --which fails before anything is installed" eval '! which_node none 2>/dev/null'
out=$(choose none)
check "no node: Debian's nodejs and npm are installed" \
  grep -qx -- "install -y -qq --no-install-recommends nodejs npm" "$work/none/apt.log"
check "no node: the pinned Node.js 20 is fetched and used" expect_pinned none "$out"

echo "$passed passed, $failed failed"
((failed == 0))
