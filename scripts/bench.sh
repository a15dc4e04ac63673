#!/usr/bin/env bash
# Builds what one benchmark needs, then runs it: scripts/bench.sh <name>
# [arguments of a program benchmark]. A
# benchmark is bench/<name>.py (run by Debian's Python with the built modules
# on its path) or a program bench_<name> that the build puts in build/bin.
# What is built already stays as it is: the build is configured only when it
# has never been, and a program benchmark builds its own target alone.
set -euo pipefail
cd "$(dirname "$0")/.."

name=${1:-}
shift || true
if [ -z "$name" ]; then
  echo "usage: scripts/bench.sh <name>, one of:" >&2
  ls bench | sed -n 's/\.py$//p; s/^bench_\(.*\)\.cpp$/\1/p' >&2
  exit 2
fi

./scripts/install-deps.sh
if [ -f "bench/$name.py" ]; then
  ./scripts/build.sh
elif [ -f "bench/bench_$name.cpp" ]; then
  ./scripts/build.sh --target "bench_$name"
else
  echo "no benchmark named $name" >&2
  exit 2
fi
build_dir=$(cd "${TROVA_BUILD_DIR:-build}" && pwd)
export LANG=${LANG:-C.UTF-8} QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

if [ -f "bench/$name.py" ]; then
  # The tests' probe modules give a benchmark host objects and host loops.
  PYTHONPATH="$build_dir/bin:$build_dir/tests/python${PYTHONPATH:+:$PYTHONPATH}" exec /usr/bin/python3 "bench/$name.py"
fi
exec "$build_dir/bin/bench_$name" "$@"
