#!/usr/bin/env bash
# Runs a command on a virtual X display of its own. Xvfb picks a free display
# number and tells it through a pipe, so tests running side by side never
# collide. With --window-manager NAME first (openbox or fluxbox), that
# window manager manages the display's windows, when it is installed.
#
# Keys do not repeat on the display: on a busy machine the server would
# otherwise take a key pressed by xdotool as held and type it twice.
# Everything started here dies with this script, even when it is killed
# (a test's timeout kills it alone): each gets the parent-death signal.
# The server never resets: by default it does when its last client leaves,
# and a client connecting meanwhile (the window manager while the wait for
# it below disconnects) is refused.
set -euo pipefail

# Runs a command that is killed when this script ends, however it ends.
with_parent=(setpriv --pdeathsig KILL --)

window_manager=""
if [ "${1:-}" = "--window-manager" ]; then
  window_manager=${2:?"--window-manager needs openbox or fluxbox"}
  shift 2
fi

dir=$(mktemp -d)
mkfifo "$dir/display"
"${with_parent[@]}" Xvfb -displayfd 3 -noreset -r -screen 0 1600x900x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
wm=""
trap 'kill $wm "$xvfb" 2>/dev/null || true; rm -rf "$dir"' EXIT

if ! read -r -t 30 display <"$dir/display"; then
  echo "Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb

if [ -n "$window_manager" ] && command -v "$window_manager" >/dev/null; then
  # Its own configuration folder: nothing of the user's is read or written.
  case $window_manager in
    openbox) XDG_CONFIG_HOME="$dir" "${with_parent[@]}" openbox >/dev/null 2>&1 & ;;
    fluxbox)
      # No wallpaper: setting one needs a program whose absence fluxbox
      # reports in a window of its own.
      mkdir -p "$dir/.fluxbox"
      echo "background: none" >"$dir/.fluxbox/overlay"
      HOME="$dir" "${with_parent[@]}" fluxbox >/dev/null 2>&1 &
      ;;
    *) echo "unknown window manager: $window_manager" >&2; exit 1 ;;
  esac
  wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
fi
"${with_parent[@]}" "$@"
