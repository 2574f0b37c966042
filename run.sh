#!/bin/bash
# Builds Varnook (installing what is missing) and starts it.
set -e
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/setup.sh"
exec "${VARNOOK_BUILD_DIR:-$ROOT/build}/bin/varnook" "$@"
