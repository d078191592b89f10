#!/usr/bin/env bash
# Runs the fuzz targets for as long as asked, after building them (scripts/setup.sh first):
#   scripts/fuzz.sh [SECONDS [TARGET...]]     600 s each and every target by default
# Targets (column_documents, url_scope, ...) run side by side on half the processors. What
# they find stays in build-asan/tests/fuzz/runs/TARGET: found/ holds new inputs, crash-*
# the failing ones; copy those worth keeping into tests/fuzz/corpus/TARGET.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
shift $(($# > 0 ? 1 : 0))
"$root/scripts/sanitizer-build.sh" | grep -vE '^\[[0-9]+/[0-9]+\] '
cd "$root"
targets=("$@")
if ((${#targets[@]} == 0)); then
  for binary in build-asan/tests/fuzz/fuzz_*; do targets+=("${binary##*/fuzz_}"); done
fi
for target in "${targets[@]}"; do
  [ -x "build-asan/tests/fuzz/fuzz_$target" ] || { echo "no fuzz target $target" >&2; exit 2; }
done
printf '%s\n' "${targets[@]}" |
  xargs -P "$((($(nproc) + 1) / 2))" -I{} tests/fuzz/run_target.sh \
    "build-asan/tests/fuzz/fuzz_{}" "tests/fuzz/corpus/{}" "build-asan/tests/fuzz/runs/{}" "$seconds"
