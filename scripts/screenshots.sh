#!/usr/bin/env bash
# Renders every window with fixture data under a virtual X display into
# docs/screenshots/ (or the folder given first). Further arguments name the
# windows to render; none renders them all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVANE_BUILD_DIR:-$root/build}
out=${1:-$root/docs/screenshots}
shift || true
"$root/scripts/build.sh" quorvane_screens weblane orvanta
mkdir -p "$out"
# Xvfb picks a free display number and writes it to the descriptor it is given.
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$fifo"' EXIT
read -r display <"$fifo"
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$build/runtime"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi
"$build/quorvane_screens" "$out" "$@" 2> >(grep -v XDG_RUNTIME_DIR >&2)
