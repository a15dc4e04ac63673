#!/usr/bin/env bash
# Runs a command on a virtual X display of its own. Xvfb picks a free display
# number and tells it through a pipe, so tests running side by side never
# collide. With --window-manager first, openbox manages that display's
# windows, when it is installed.
set -euo pipefail

window_manager=false
if [ "${1:-}" = "--window-manager" ]; then
  window_manager=true
  shift
fi

dir=$(mktemp -d)
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
wm=""
trap 'kill $wm "$xvfb" 2>/dev/null || true; rm -rf "$dir"' EXIT

if ! read -r -t 30 display <"$dir/display"; then
  echo "Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb

if $window_manager && command -v openbox >/dev/null; then
  # Its own configuration folder: nothing of the user's is read or written.
  XDG_CONFIG_HOME="$dir" openbox >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
fi
"$@"
