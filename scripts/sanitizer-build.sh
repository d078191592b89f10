#!/usr/bin/env bash
# Configures and builds build-asan: everything built by clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, with the fuzz targets. Run scripts/setup.sh first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake -S . -B build-asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQUILLMARK_SANITIZE=ON ${QUILLMARK_CMAKE_ARGS:-}
cmake --build build-asan
