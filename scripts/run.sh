#!/usr/bin/env bash
# Sets up, builds and starts Quillmark.
#
# Without a real sign-in tenant configured (VITE_AUTH0_DOMAIN unset when the interface is
# built), the local development sign-in service is started beside the program and the
# program trusts its generated CA, so signing in works offline.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

if [ -z "${VITE_AUTH0_DOMAIN:-}" ]; then
  state_home=${XDG_STATE_HOME:-$HOME/.local/state}
  "$root/build/quillmark-dev-signin" &
  signin_pid=$!
  trap 'kill "$signin_pid" 2>/dev/null || true' EXIT
  # The service writes its CA on first start.
  for _ in $(seq 50); do
    [ -s "$state_home/quillmark-dev-signin/ca.pem" ] && break
    sleep 0.1
  done
  export CURL_CA_BUNDLE="$state_home/quillmark-dev-signin/ca.pem"
  "$root/build/quillmark" "$@"
else
  exec "$root/build/quillmark" "$@"
fi
