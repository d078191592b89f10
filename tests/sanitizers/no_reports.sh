#!/usr/bin/env bash
# Fails, showing them, when the sanitized program left reports in the folder.
set -euo pipefail
dir=$1
shopt -s nullglob
reports=("$dir"/*)
if ((${#reports[@]} == 0)); then
  echo "no sanitizer reports"
  exit 0
fi
for report in "${reports[@]}"; do
  echo "=== $report"
  cat "$report"
done
echo "${#reports[@]} sanitizer reports" >&2
exit 1
