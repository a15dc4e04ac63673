#!/usr/bin/env bash
# Builds, then runs one benchmark: scripts/bench.sh <name>. A benchmark is
# bench/<name>.py (run by Debian's Python with the built modules on its path)
# or a program bench_<name> that the build puts in build/bin.
set -euo pipefail
cd "$(dirname "$0")/.."

name=${1:-}
if [ -z "$name" ]; then
  echo "usage: scripts/bench.sh <name>, one of:" >&2
  ls bench | sed -n 's/\.py$//p; s/^bench_\(.*\)\.cpp$/\1/p' >&2
  exit 2
fi

./scripts/install-deps.sh
./scripts/build.sh -DTROVA_BUILD_BENCH=ON
build_dir=$(cd "${TROVA_BUILD_DIR:-build}" && pwd)
export LANG=${LANG:-C.UTF-8} QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

if [ -f "bench/$name.py" ]; then
  # The tests' probe modules give a benchmark host objects and host loops.
  PYTHONPATH="$build_dir/bin:$build_dir/tests/python${PYTHONPATH:+:$PYTHONPATH}" exec /usr/bin/python3 "bench/$name.py"
elif [ -x "$build_dir/bin/bench_$name" ]; then
  exec "$build_dir/bin/bench_$name"
fi
echo "no benchmark named $name" >&2
exit 2
