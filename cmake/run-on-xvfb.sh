#!/usr/bin/env bash
# Runs a command on a virtual X display of its own. Xvfb picks a free display
# number and tells it through a pipe, so tests running side by side never
# collide.
set -euo pipefail

dir=$(mktemp -d)
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$dir"' EXIT

if ! read -r -t 30 display <"$dir/display"; then
  echo "Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
"$@"
