#!/usr/bin/env bash
# Builds the scripting module and the reference network and simulation with
# AddressSanitizer and UBSan into build-asan/, and runs their suites there.
# With --build-only first, builds them and runs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=false
if [ "${1:-}" = --build-only ]; then
  build_only=true
  shift
fi
build_dir=${TROVA_SANITIZED_BUILD_DIR:-build-asan}
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DTROVA_SANITIZE=address -DTROVA_TEST_BUILD=ON \
    -DPython3_EXECUTABLE=/usr/bin/python3
fi
cmake --build "$build_dir" --parallel "$(nproc)" --target sanitized_checks
"$build_only" && exit 0
suite=0
(cd "$build_dir" && ctest -L sanitized --output-on-failure --parallel "$(nproc)" "$@") || suite=$?
[ "$suite" -eq 0 ] || ./scripts/why-tests-failed.sh "$build_dir/Testing/Temporary/LastTest.log"
exit "$suite"
