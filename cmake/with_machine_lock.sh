#!/bin/sh
# with_machine_lock.sh LOCKFILE COMMAND...: runs COMMAND holding LOCKFILE (flock), except
# when it only lists its tests (test discovery at build time needs no lock).
lock=$1
shift
for arg in "$@"; do
  [ "$arg" = "--gtest_list_tests" ] && exec "$@"
done
exec flock "$lock" "$@"
