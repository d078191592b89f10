#!/usr/bin/env bash
# Sets up and builds, then runs every test: CTest (unit tests and the end-to-end tests of
# the real program under Xvfb) and the web interface's Vitest suite; then the same CTest
# suite once more in build-asan, built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (the end-to-end tests drive the sanitized program), and
# finally every fuzz target for a bounded time (scripts/fuzz.sh runs them for longer).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --all
source "$root/scripts/node-env.sh"
quillmark_use_node
cd "$root"
jobs=$(nproc)
stage() { echo "=== $1 ($(date -u +%H:%M:%S))"; }

stage "formatting and lint"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
if [ -f ui/package.json ]; then
  (cd ui && npm run --silent lint)
  stage "interface tests"
  (cd ui && npm run --silent test)
fi
stage "tests"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

stage "sanitizer build"
"$root/scripts/sanitizer-build.sh"
stage "unit tests under the sanitizers"
ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 -LE 'fuzz|e2e'
# The sanitized program is several times slower: fewer windows at a time keep the
# end-to-end tests' waits as they are in the normal build.
stage "end-to-end tests of the sanitized program"
ctest --test-dir build-asan --output-on-failure -j "$(((jobs + 3) / 4))" --timeout 600 -L e2e

stage "fuzzing, ${QUILLMARK_FUZZ_SECONDS:-20} s a target"
rm -rf build-asan/tests/fuzz/runs
ctest --test-dir build-asan --output-on-failure -j "$(((jobs + 1) / 2))" -L fuzz
cat build-asan/tests/fuzz/runs/*/summary
stage "done"
