#!/usr/bin/env bash
# Builds the program and its two libraries (not the tests) and starts it.
# Arguments are passed on (a portfolio document to open).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" quorvane weblane orvanta
exec "${QUORVANE_BUILD_DIR:-$root/build}/quorvane" "$@"
