#!/usr/bin/env bash
# Installs the given Debian packages with apt-get, through sudo when not run as root.
set -euo pipefail
(($#)) || exit 0
echo "Installing Debian packages: $*"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "$@"
