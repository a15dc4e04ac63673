#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
./scripts/build.sh
build_dir=${TROVA_BUILD_DIR:-build}
(cd "$build_dir" && ctest --output-on-failure --parallel "$(nproc)" "$@")
./scripts/test-sanitized.sh "$@"
