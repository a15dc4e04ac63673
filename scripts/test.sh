#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
build_dir=${TROVA_BUILD_DIR:-build}
# A build folder made here serves the tests only (see TROVA_TEST_BUILD); one
# that exists keeps the options it was configured with.
options=()
[ -f "$build_dir/CMakeCache.txt" ] || options+=(-DTROVA_TEST_BUILD=ON)
./scripts/build.sh "${options[@]}"
(cd "$build_dir" && ctest --output-on-failure --parallel "$(nproc)" "$@")
./scripts/test-sanitized.sh "$@"
