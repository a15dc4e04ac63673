#!/usr/bin/env bash
# Installs what is needed, builds, and starts the application. Arguments go to
# the launcher (for example a .trova network to open); a first argument
# --no-build starts what was built last, without installing or building.
# Without a display the application runs on a virtual one, and a screenshot
# of it is saved.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--no-build" ]; then
  shift
else
  ./scripts/install-deps.sh
  ./scripts/build.sh
fi
build_dir=$(cd "${TROVA_BUILD_DIR:-build}" && pwd)
export LANG=${LANG:-C.UTF-8}

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$build_dir/bin/Corvex" "$@"
fi

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
# No reset when the readiness check below disconnects: the program would be
# refused if it connected meanwhile.
Xvfb ":$display" -noreset -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

screenshot="$build_dir/screenshot.png"
echo "No display found: running on the virtual display $DISPLAY."
echo "A screenshot will be saved to $screenshot in a few seconds;"
echo "the log is $build_dir/bin/logs/spdlogs/logfile. Press Ctrl+C to stop."
(sleep "${TROVA_SCREENSHOT_DELAY:-6}" && import -display "$DISPLAY" -window root "$screenshot" \
  && echo "Screenshot saved: $screenshot") &
"$build_dir/bin/Corvex" "$@"
