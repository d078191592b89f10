#!/usr/bin/env bash
# What scripts/run.sh builds, through scripts/setup.sh:
# - the target it builds (`program`) holds no test suite, fuzz target or benchmark: none of
#   the commands that build it from nothing compiles or links anything of tests/ or bench/,
#   and they do link the program and the development sign-in service;
# - with nothing changed since the last set-up, the set-up does nothing: no package is
#   installed, the interface is not built, CMake does not run and ninja has no work.
# The second check runs the real set-up on the checkout's build folder, so it is skipped for
# any other build folder (exit 77).
#   run_build_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1
build=$2
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

commands=$(ninja -C "$build" -t commands program) || { echo "$commands"; exit 1; }
test_steps=$(grep -E " -o (tests|bench)/| -c $source_dir/(tests|bench)/" <<<"$commands")
[ -z "$test_steps" ] || fail "building the program builds test targets:
$(cut -c1-200 <<<"$test_steps")"
for binary in quillmark quillmark-dev-signin; do
  grep -qE -- " -o $binary( |$)" <<<"$commands" || fail "building the program does not link $binary"
done

if [ "$(realpath "$build")" != "$(realpath "$source_dir/build")" ]; then
  echo "the second set-up runs only on $source_dir/build"
  exit $((failed ? 1 : 77))
fi
output=$("$source_dir/scripts/setup.sh" 2>&1) || fail "scripts/setup.sh failed"
grep -qx 'ninja: no work to do.' <<<"$output" || fail "ninja had work to do"
done_steps=$(grep -E '^(Installing|Building the web interface|Fetching|-- Configuring)|^\[[0-9]+/[0-9]+\] ' <<<"$output" |
  grep -v 'Re-checking globbed directories')
[ -z "$done_steps" ] || fail "the second set-up did work:
$done_steps"
((failed)) && echo "$output" >&2
exit "$failed"
