#!/usr/bin/env bash
# Sets up, builds and starts Quillmark.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
exec "$root/build/quillmark" "$@"
