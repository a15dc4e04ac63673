#!/usr/bin/env bash
# Configures and builds everything into build/ (programs and libraries in build/bin).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${TROVA_BUILD_DIR:-build}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" "${generator[@]}" "$@"
elif [ $# -gt 0 ]; then
  cmake -S . -B "$build_dir" "$@"
fi
cmake --build "$build_dir" --parallel "$(nproc)"
