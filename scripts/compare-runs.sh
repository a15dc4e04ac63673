#!/usr/bin/env bash
# Compares the runs of a revision's simulation with the working tree's, step
# by step: scripts/compare-runs.sh REVISION [SECONDS]. Builds REVISION in a
# worktree under /tmp (with the working tree's digest tool, so both sides
# digest alike; kept for the next comparison with that revision, until
# removed with `git worktree remove`), writes every sample network kind plain, with
# facilities, detectors and zones, and with toll lanes and a car park, and
# runs each on both builds plain, with driven vehicles, with a test scene,
# with a plug-in and with all three. A run differs when any step's digest
# (frame, events, counts, detector records, facility use) or trova-sim's
# summary differs. Exits 1 when any run differs.
set -euo pipefail
cd "$(dirname "$0")/.."

revision=${1:-}
seconds=${2:-300}
if [ -z "$revision" ]; then
  echo "usage: scripts/compare-runs.sh REVISION [SECONDS]" >&2
  exit 2
fi
git rev-parse --verify -q "$revision^{commit}" >/dev/null || { echo "no revision $revision" >&2; exit 2; }

sha=$(git rev-parse --short=12 "$revision^{commit}")
old=/tmp/trova-compare-$sha
old_tree=$old/tree
work=$(mktemp -d /tmp/compare-runs.XXXXXX)
trap 'rm -rf "$work"' EXIT
jobs=${COMPARE_JOBS:-4}

# The new side: this working tree's build.
./scripts/build.sh --target trova-run-digest --target trova-sim --target trova-sample-net >"$work/build-new.log" 2>&1 ||
  { tail -30 "$work/build-new.log" >&2; exit 1; }
new_bin=$(cd "${TROVA_BUILD_DIR:-build}/bin" && pwd)

# The old side, with this tree's digest tool in it.
if [ ! -d "$old_tree" ]; then
  git worktree prune
  mkdir -p "$old"
  git worktree add -q --detach "$old_tree" "$sha"
fi
tool=platform/TROVA_MODEL/tools/RunDigest.cpp
mkdir -p "$old_tree/$(dirname "$tool")"
cp "$tool" "$old_tree/$tool"
if ! grep -q trova-run-digest "$old_tree/platform/TROVA_MODEL/CMakeLists.txt"; then
  cat >>"$old_tree/platform/TROVA_MODEL/CMakeLists.txt" <<'EOF'

add_executable(trova-run-digest tools/RunDigest.cpp)
target_link_libraries(trova-run-digest PRIVATE TROVA_MODEL)
EOF
fi
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$old/build/CMakeCache.txt" ]; then
  cmake -S "$old_tree" -B "$old/build" "${generator[@]}" >"$work/build-old.log" 2>&1 ||
    { tail -30 "$work/build-old.log" >&2; exit 1; }
fi
cmake --build "$old/build" --parallel "$(nproc)" --target trova-run-digest trova-sim >>"$work/build-old.log" 2>&1 ||
  { tail -30 "$work/build-old.log" >&2; exit 1; }
old_bin=$old/build/bin

# The networks, written once by this tree's sample tool for both sides.
mkdir -p "$work/nets" "$work/runs"
variants=("plain:" "facilities:--facilities --detectors --zones" "tollparking:--toll --car-park")
kinds=$("$new_bin/trova-sample-net" --help | sed -n '/^Kinds:/,/^$/p' | awk 'NR > 1 && NF { print $1 }')
for kind in $kinds; do
  for variant in "${variants[@]}"; do
    name=${variant%%:*}
    # shellcheck disable=SC2086
    "$new_bin/trova-sample-net" --flow 900 --plan ${variant#*:} "$kind" "$work/nets/$kind-$name.trova" >/dev/null
  done
done

# A network with no traffic (a ring has no input for flows) is no run.
for net in "$work"/nets/*.trova; do
  if ! "$new_bin/trova-run-digest" --seconds 0 "$net" >/dev/null 2>&1; then
    echo "skipped $(basename "$net" .trova): $("$new_bin/trova-run-digest" --seconds 0 "$net" 2>&1 | tail -1)"
    rm "$net"
  fi
done

modes=("plain:" "driven:--driven" "scene:--scene" "plugin:--plugin" "all:--driven --scene --plugin")
: >"$work/runs.list"
for net in "$work"/nets/*.trova; do
  for mode in "${modes[@]}"; do
    # No trailing blank: xargs -L would join the next line to it.
    echo "$net ${mode%%:*} ${mode#*:}" | sed 's/ *$//' >>"$work/runs.list"
  done
done

# One run on both sides; prints "same" or "DIFFERS" with the first step that
# differs.
compare_one() {
  local net=$1 mode=$2
  shift 2
  local stem
  stem=$work/runs/$(basename "$net" .trova)-$mode
  "$old_bin/trova-run-digest" --seconds "$seconds" "$@" "$net" >"$stem.old" 2>&1 || true
  "$new_bin/trova-run-digest" --seconds "$seconds" "$@" "$net" >"$stem.new" 2>&1 || true
  if ! grep -q '^end ' "$stem.new"; then
    echo "DIFFERS $(basename "$stem"): the run did not finish: $(tail -1 "$stem.new")"
  elif cmp -s "$stem.old" "$stem.new"; then
    echo "same $(basename "$stem")"
  else
    echo "DIFFERS $(basename "$stem"): $(diff "$stem.old" "$stem.new" | sed -n 2p)"
  fi
}
export -f compare_one
export work seconds old_bin new_bin
# shellcheck disable=SC2016
xargs -P "$jobs" -L 1 bash -c 'compare_one "$@"' _ <"$work/runs.list" | sort >"$work/results"

# trova-sim's summaries, less the computing times.
summary() {
  "$1/trova-sim" --seconds "$seconds" "$2" 2>&1 | sed -E 's/ in [0-9.]+ s of computing//; s/, [0-9.]+ ns of computing each//'
}
for net in "$work"/nets/*.trova; do
  if [ "$(summary "$old_bin" "$net")" = "$(summary "$new_bin" "$net")" ]; then
    echo "same $(basename "$net" .trova)-trova-sim"
  else
    echo "DIFFERS $(basename "$net" .trova)-trova-sim"
  fi
done >>"$work/results"

grep DIFFERS "$work/results" || true
runs=$(wc -l <"$work/results")
differ=$(grep -c DIFFERS "$work/results" || true)
nets=$(find "$work/nets" -name '*.trova' | wc -l)
echo "$runs runs on $nets networks ($seconds s each) against $revision: $differ differ"
[ "$differ" -eq 0 ]
