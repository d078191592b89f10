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

# True when a development sign-in service answers on localhost:PORT with a certificate of
# the CA at CA_FILE, as the program will check it.
signin_service_answers() {
  python3 - "$1" "$2" 2>/dev/null <<'PYTHON'
import ssl, sys, urllib.request
port, ca_file = sys.argv[1], sys.argv[2]
https = urllib.request.HTTPSHandler(context=ssl.create_default_context(cafile=ca_file))
opener = urllib.request.build_opener(urllib.request.ProxyHandler({}), https)
with opener.open(f"https://localhost:{port}/", timeout=10) as answer:
    sys.exit(0 if answer.read().startswith(b"Quillmark development sign-in service") else 1)
PYTHON
}

if [[ $domain =~ ^(localhost|127\.0\.0\.1):([0-9]+)$ ]]; then
  state_home=${XDG_STATE_HOME:-$HOME/.local/state}
  port=${BASH_REMATCH[2]}
  # The service's last start-up line comes once it listens and its CA is written.
  exec {service_out}< <(exec "$root/build/quillmark-dev-signin" --port "$port" \
    --client-id "$(build_value VITE_AUTH0_CLIENT_ID)" 2>&1)
  signin_pid=$!
  trap 'kill "$signin_pid" 2>/dev/null || true' EXIT
  lines=()
  started=0
  while IFS= read -r line <&"$service_out"; do
    lines+=("$line")
    [[ $line == *CURL_CA_BUNDLE* ]] && started=1 && break
  done
  export CURL_CA_BUNDLE="$state_home/quillmark-dev-signin/ca.pem"
  if ((started)); then
    printf '%s\n' "${lines[@]}"
    # Its later output still needs a reader, or the service blocks on a full pipe.
    cat <&"$service_out" &
  elif signin_service_answers "$port" "$CURL_CA_BUNDLE"; then
    # Another run's service holds the port: that one serves this run too.
    echo "The development sign-in service already runs on localhost:$port; this run uses it."
  else
    printf '%s\n' "${lines[@]}" >&2
    echo "The development sign-in service did not start" >&2
  fi
  # The program runs beside this script, so that a kill of the script ends the program as
  # well (and, on the way out, the service).
  "$root/build/quillmark" "$@" &
  program_pid=$!
  trap 'kill -TERM "$program_pid" 2>/dev/null || true' TERM INT HUP
  status=0
  wait "$program_pid" || status=$?
  # A trapped signal ends the wait early: wait again for the program itself to end.
  while kill -0 "$program_pid" 2>/dev/null; do
    status=0
    wait "$program_pid" || status=$?
  done
  exit "$status"
else
  exec "$root/build/quillmark" "$@"
fi
