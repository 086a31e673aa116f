#!/usr/bin/env bash
# Builds the program and starts it. Arguments are passed on (a portfolio document to open).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
exec "${QUORVANE_BUILD_DIR:-$root/build}/quorvane" "$@"
