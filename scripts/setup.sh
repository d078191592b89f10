#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, installs the npm packages and builds
# the program into build/quillmark. Safe to run again: it only does what is needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

mapfile -t packages < <(grep -vE '^\s*(#|$)' scripts/debian-packages.txt)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
"$root/scripts/debian-install.sh" "${missing[@]}"

# The interface's build tools need Node.js 20 or newer: the system's when it is new enough,
# else a pinned one fetched into the checkout.
source "$root/scripts/node-env.sh"
quillmark_use_node

# npm packages, pinned by their lock files.
for dir in third_party/sqlite-vec ui tests/e2e; do
  if [ -f "$dir/package-lock.json" ]; then
    if [ ! -d "$dir/node_modules" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
      (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
    fi
  fi
done

# The web interface, embedded by the build.
if [ -f ui/package.json ]; then
  (cd ui && npm run --silent build)
fi

cmake -S . -B build -G Ninja ${QUILLMARK_CMAKE_ARGS:-}
cmake --build build
