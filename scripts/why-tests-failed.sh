#!/usr/bin/env bash
# Prints, for each test that did not pass in a CTest log (LastTest.log), its
# name and its own verdict lines: a long run's output is mostly read from its
# end, where CTest names the failed tests but not why they failed.
set -euo pipefail
log=${1:?"usage: scripts/why-tests-failed.sh <build>/Testing/Temporary/LastTest.log"}
[ -f "$log" ] || exit 0
awk '
  /^[0-9]+\/[0-9]+ Testing: / { name = $3; count = 0; next }
  /^(FAIL!|   Loc:|QFATAL|XPASS|E  |FAILED |Traceback)/ || /(Sanitizer|runtime error:)/ {
    if (count < 20) kept[count++] = $0
    next
  }
  /^Test [A-Z][A-Za-z ]*\.$/ && $0 != "Test Passed." {
    print name ": " $0
    for (i = 0; i < count; ++i) print "  " kept[i]
    count = 0
  }
' "$log"
