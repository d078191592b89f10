#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, installs the npm packages, builds the web
# interface and builds what scripts/run.sh starts: the program (build/quillmark) and the
# development sign-in service. With --all it builds every target, the test suites and the
# benchmarks too (scripts/test.sh). Safe to run again: each step runs only when its inputs
# changed, so a run with nothing changed builds nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
targets=(--target program)
case ${1:-} in
  --all) targets=() ;;
  "") ;;
  *) echo "usage: scripts/setup.sh [--all]" >&2; exit 2 ;;
esac

mapfile -t packages < <(grep -vE '^\s*(#|$)' scripts/debian-packages.txt)
mapfile -t installed < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null |
  sed -n "s/^[ih]i  *//p")
missing=()
for package in "${packages[@]}"; do
  [[ " ${installed[*]} " == *" $package "* ]] || missing+=("$package")
done
"$root/scripts/debian-install.sh" "${missing[@]}"

# The interface's build tools need Node.js 20 or newer: the system's when it is new enough,
# else a pinned one fetched into the checkout.
source "$root/scripts/node-env.sh"
quillmark_use_node

# npm packages, pinned by their lock files; npm ci runs when a lock file changed.
for dir in third_party/sqlite-vec ui; do
  if [ -f "$dir/package-lock.json" ]; then
    if [ ! -d "$dir/node_modules" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
      echo "Installing the npm packages of $dir"
      (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
    fi
  fi
done

# The web interface, embedded by the build. It is built again only when one of its inputs
# changed: a file of ui/ (its sources, lock file and .env files), a VITE_ value of the
# environment or the Node.js version. The build writes the values it resolved to
# build/interface/build-values.json, from which run.sh decides on the offline sign-in.
interface_inputs() {
  find ui -path ui/node_modules -prune -o -type f -print0 | sort -z | xargs -0 sha256sum
  local name
  for name in $(compgen -e); do
    [[ $name == VITE_* ]] && printf '%s=%s\n' "$name" "${!name}"
  done
  node --version
}
if [ -f ui/package.json ]; then
  interface_dir=build/interface
  mkdir -p "$interface_dir"
  fingerprint=$(interface_inputs | sha256sum)
  if [ "$fingerprint" != "$(cat "$interface_dir/fingerprint" 2>/dev/null)" ] ||
    [ ! -f "$interface_dir/build-values.json" ] || [ ! -f dist/index.html ] ||
    [ dist/index.html -nt "$interface_dir/fingerprint" ]; then
    echo "Building the web interface"
    rm -f "$interface_dir/fingerprint"
    (cd ui && QUILLMARK_BUILD_VALUES_FILE="$root/$interface_dir/build-values.json" npm run --silent build)
    echo "$fingerprint" >"$interface_dir/fingerprint"
  fi
fi

# CMake runs again by itself when a build file changed; here only for a new build folder
# or other QUILLMARK_CMAKE_ARGS.
cmake_args=${QUILLMARK_CMAKE_ARGS:-}
if [ ! -f build/build.ninja ] || [ "$cmake_args" != "$(cat build/cmake-args 2>/dev/null)" ]; then
  cmake -S . -B build -G Ninja $cmake_args
  printf '%s' "$cmake_args" >build/cmake-args
fi
cmake --build build "${targets[@]}"
