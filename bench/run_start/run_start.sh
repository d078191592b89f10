#!/usr/bin/env bash
# Times scripts/run.sh with nothing changed: from the command to the program's start (a
# process of run.sh running build/quillmark) and to its window being mapped, on a private X
# server, in one temporary home for all runs. One untimed run first builds what is missing
# and lets the development sign-in service make its CA; then RUNS timed runs, each ended
# once its window is up.
#   bench/run_start/run_start.sh [RUNS]     5 by default
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-5}
program=$root/build/quillmark
work=$(mktemp -d)
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export HOME=$work DISPLAY=$display XDG_RUNTIME_DIR=$work/run
unset XDG_DATA_HOME XDG_STATE_HOME XDG_CONFIG_HOME

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# The child of run.sh that runs the program (run.sh may also have exec'd it itself).
program_of() {
  local pid
  for pid in "$1" $(pgrep -P "$1"); do
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$program" ] && { echo "$pid"; return 0; }
  done
  return 1
}

one_run() { # prints "started_ms window_ms"
  local start run_pid pid started window
  start=$(now_ms)
  "$root/scripts/run.sh" >"$work/run.log" 2>&1 &
  run_pid=$!
  until pid=$(program_of "$run_pid"); do sleep 0.005; done
  started=$(($(now_ms) - start))
  until xdotool search --onlyvisible --name '^Quillmark$' >/dev/null 2>&1; do sleep 0.01; done
  window=$(($(now_ms) - start))
  kill "$pid"
  wait "$run_pid" || true
  echo "$started $window"
}

one_run >/dev/null
printf 'run  started (ms)  window (ms)\n'
for i in $(seq "$runs"); do
  read -r started window < <(one_run)
  printf '%3d  %12d  %11d\n' "$i" "$started" "$window"
done
grep -E '^\[[0-9]+/[0-9]+\] |Building the web interface|Installing' "$work/run.log" |
  grep -v 'Re-checking globbed directories' && echo "(the last run did build something)" || true
