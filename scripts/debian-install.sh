#!/usr/bin/env bash
# Installs the given Debian packages with apt-get, through sudo when not run as root.
set -euo pipefail
(($#)) || exit 0
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    cat >&2 <<MESSAGE
Not installing the Debian packages $*: that needs root, and sudo is not installed.
Do one of these, then run this command again:
- install the packages as root:  su -c 'apt-get update && apt-get install --no-install-recommends $*'
- or install sudo as root (su -c 'apt-get install sudo && usermod -aG sudo $(id -un)'), then
  log in again;
- or run the set-up as root.
MESSAGE
    exit 1
  fi
  sudo_cmd=(sudo)
fi
echo "Installing Debian packages: $*"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "$@"
