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
# The sanitized build compiles while the plain suite runs, on what the
# suite leaves of the processors: its on-screen tests spend most of their
# time waiting at a person's pace.
sanitized_log=$build_dir/sanitized-build.log
# A group of its own, stopped whole if this script stops early.
setsid nice -n 19 ./scripts/test-sanitized.sh --build-only >"$sanitized_log" 2>&1 &
sanitized_build=$!
trap 'kill -- -"$sanitized_build" 2>/dev/null || true' EXIT
# The processors go out in quarters (see trova_test_cores): a test driven
# at a person's pace on a display of its own takes one (it used a quarter
# of a processor and 180 MB), so that such tests run beside the others
# rather than in their place, at most one a processor of them at a time.
cores=$(nproc)
resources=$build_dir/test-resources.json
printf '{"version": {"major": 1, "minor": 0}, "local": [{"cores": [{"id": "0", "slots": %d}], "screens": [{"id": "0", "slots": %d}]}]}\n' \
  $((cores * 4)) $((cores)) >"$resources"
suite=0
(cd "$build_dir" && ctest --output-on-failure --parallel $((cores * 4)) --resource-spec-file test-resources.json "$@") \
  || suite=$?
[ "$suite" -eq 0 ] || ./scripts/why-tests-failed.sh "$build_dir/Testing/Temporary/LastTest.log"
if ! wait "$sanitized_build"; then
  cat "$sanitized_log"
  exit 1
fi
trap - EXIT
[ "$suite" -eq 0 ] || exit "$suite"
./scripts/test-sanitized.sh "$@"
