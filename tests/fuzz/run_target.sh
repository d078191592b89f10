#!/usr/bin/env bash
# Runs one fuzz target for a bounded time: every seed first, then inputs of its own.
#   run_target.sh BINARY SEEDS WORK [SECONDS]
# New inputs that reach new code go to WORK/found, failing ones to WORK/crash-*; the seeds
# in the repository are only read. SECONDS defaults to QUILLMARK_FUZZ_SECONDS, else 20.
set -euo pipefail
binary=$1
seeds=$2
work=$3
seconds=${4:-${QUILLMARK_FUZZ_SECONDS:-20}}
mkdir -p "$work/found"
name=$(basename "$binary")
# A dictionary beside the seeds (tests/fuzz/<target>.dict) names the words worth trying.
dictionary=()
dictionary_file="${seeds%/corpus/*}/${seeds##*/}.dict"
[ ! -f "$dictionary_file" ] || dictionary=("-dict=$dictionary_file")
if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -print_final_stats=1 -artifact_prefix="$work/" "${dictionary[@]}" "$work/found" "$seeds" >"$work/log" 2>&1; then
  tail -n 80 "$work/log"
  echo "$name failed; its input is in $work (add it to $seeds with a unit test once fixed)" >&2
  exit 1
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
echo "$name: ${runs:-?} executions in $seconds s, no failure" | tee "$work/summary"
