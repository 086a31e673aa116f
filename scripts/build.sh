#!/usr/bin/env bash
# Installs the packages, configures and builds into build/ (or $QUORVANE_BUILD_DIR).
# Arguments name the targets to build; none builds everything (the tests too).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVANE_BUILD_DIR:-$root/build}
if [ -e "$build" ] && [ ! -w "$build" ]; then
  echo "$build belongs to another user (was a script run with sudo?)." >&2
  echo "Give it back to yourself with:  sudo chown -R $(id -un): $build" >&2
  exit 1
fi
"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
