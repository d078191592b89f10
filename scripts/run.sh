#!/usr/bin/env bash
# Sets up, builds and starts Quillmark.
#
# When the web interface was built to sign in at this machine (its VITE_AUTH0_DOMAIN, from
# the environment or ui/.env, is localhost:PORT, as by default), the local
# development sign-in service is started on that port beside the program and the program
# trusts its generated CA, so signing in works offline. With a real tenant neither happens.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

# The values the built interface carries (written by its build, see setup.sh).
build_value() {
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1])).get(sys.argv[2]) or "")' \
    "$root/build/interface/build-values.json" "$1"
}
domain=$(build_value VITE_AUTH0_DOMAIN)

if [[ $domain =~ ^(localhost|127\.0\.0\.1):([0-9]+)$ ]]; then
  state_home=${XDG_STATE_HOME:-$HOME/.local/state}
  port=${BASH_REMATCH[2]}
  # The service's last start-up line comes once it listens and its CA is written.
  exec {service_out}< <(exec "$root/build/quillmark-dev-signin" --port "$port" \
    --client-id "$(build_value VITE_AUTH0_CLIENT_ID)" 2>&1)
  signin_pid=$!
  trap 'kill "$signin_pid" 2>/dev/null || true' EXIT
  started=0
  while IFS= read -r line <&"$service_out"; do
    echo "$line"
    [[ $line == *CURL_CA_BUNDLE* ]] && started=1 && break
  done
  # One that cannot start (say, another run's service holds the port) leaves the sign-in
  # to that one.
  ((started)) || echo "The development sign-in service did not start" >&2
  # Its later output still needs a reader, or the service blocks on a full pipe.
  cat <&"$service_out" &
  export CURL_CA_BUNDLE="$state_home/quillmark-dev-signin/ca.pem"
  "$root/build/quillmark" "$@"
else
  exec "$root/build/quillmark" "$@"
fi
