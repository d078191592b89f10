#!/usr/bin/env bash
# Builds the program with the markdown view of at_once/ (the whole text rendered at once) and
# copies it, with its sign-in service, to OUT_DIR, for items_bench.mjs --at-once OUT_DIR/quillmark.
# It builds in this checkout, with that one file swapped in, and builds the checkout's own
# program again afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:?usage: bench/items/build_at_once.sh OUT_DIR}
renderer=ui/src/components/markdown/markdown-renderer.tsx
cd "$root"
mkdir -p "$out"
saved=$(mktemp)
cp "$renderer" "$saved"
restore() {
  cp "$saved" "$renderer"
  rm -f "$saved"
  scripts/setup.sh
}
trap restore EXIT
cp bench/items/at_once/markdown-renderer.tsx "$renderer"
scripts/setup.sh
cp build/quillmark build/quillmark-dev-signin "$out/"
