#!/bin/bash
# Builds Varnook (installing what is missing) and runs every test.
set -e
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/setup.sh"
cd "${VARNOOK_BUILD_DIR:-$ROOT/build}"
ctest --output-on-failure -j"$(nproc)" "$@"
