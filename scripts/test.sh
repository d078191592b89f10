#!/usr/bin/env bash
# Sets up and builds, then runs every test: CTest (unit tests and the end-to-end tests of
# the real program under Xvfb) and the web interface's Vitest suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
source "$root/scripts/node-env.sh"
quillmark_use_node
cd "$root"
if [ -f ui/package.json ]; then
  (cd ui && npm run --silent test)
fi
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
