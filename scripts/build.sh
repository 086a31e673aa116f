#!/usr/bin/env bash
# Installs the packages, configures and builds into build/ (or $QUORVANE_BUILD_DIR).
# QUORVANE_SANITIZE=ON configures that folder with the sanitizers (see the README).
# Arguments name the targets to build; none builds everything (the tests too).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/common.sh"
build=${QUORVANE_BUILD_DIR:-$root/build}
# A run under sudo leaves the build folder, or files inside it, to root: a
# plain run then cannot write them. Find the first one and say how to repair.
if [ -e "$build" ]; then
  foreign=$(find "$build" ! -writable -print -quit 2>/dev/null) || foreign=${foreign:-$build}
  if [ -n "$foreign" ]; then
    echo "$foreign belongs to another user (was a script run with sudo?)." >&2
    echo "Give the build folder back to yourself with:  $(shell_quote sudo chown -R "$(id -un):" "$build")" >&2
    echo "(or remove it with:  $(shell_quote sudo rm -rf "$build"))" >&2
    exit 1
  fi
fi
"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} \
  ${QUORVANE_SANITIZE:+-DQUORVANE_SANITIZE=$QUORVANE_SANITIZE} >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
