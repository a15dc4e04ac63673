#!/usr/bin/env bash
# Configures and builds everything into build/ (programs and libraries in build/bin).
# Arguments are configure options (-DNAME=VALUE), given to a configured build
# only when there are any; `--target NAME` builds that target alone.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${TROVA_BUILD_DIR:-build}
options=()
targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = --target ] && [ $# -gt 1 ]; then
    targets+=(--target "$2")
    shift 2
  else
    options+=("$1")
    shift
  fi
done
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" "${generator[@]}" "${options[@]}"
elif [ ${#options[@]} -gt 0 ]; then
  cmake -S . -B "$build_dir" "${options[@]}"
fi
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
